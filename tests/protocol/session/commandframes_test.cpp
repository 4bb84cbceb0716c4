/*
 * Checks the command frame helpers. BlockRequest is checked for its layout: 0xF3, 0xFF, the block
 * number high byte first, the last-block flag at byte 4 and zero padding. NextBlockNumber is
 * checked for how the block counter advances and wraps.
 */
#include "commandframes.h"

#include <gtest/gtest.h>

namespace qdl {
namespace {

TEST(CommandFrames, BlockNumberGoesHighByteFirst) {
    const CommandFrame f = BlockRequest(0x0123, true);
    EXPECT_EQ(f[0], 0xF3);
    EXPECT_EQ(f[1], 0xFF);
    EXPECT_EQ(f[2], 0x01);
    EXPECT_EQ(f[3], 0x23);
    EXPECT_EQ(f[4], 1);
    for (std::size_t i = 5; i < f.size(); ++i)
        EXPECT_EQ(f[i], 0) << i;
}

// With a wrap of w, w - 1 goes to 0 and other values just increment. A wrap of 0 means no model
// limit, so only the 16-bit counter rolls over (0xFFFF to 0).
TEST(CommandFrames, NextBlockNumberWraps) {
    struct Case {
        std::uint16_t from;
        int wrap;
        std::uint16_t next;
    } cases[] = {
        {1023, 1024, 0}, {1022, 1024, 1023}, {2047, 2048, 0}, {1023, 2048, 1024},
        {1023, 0, 1024}, {2047, 0, 2048},    {0xFFFF, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextBlockNumber(c.from, c.wrap), c.next) << c.from << " wrap " << c.wrap;
}

} // namespace
} // namespace qdl
