/*
 * Builds the status and block request frames in a zero-filled buffer, and steps block numbers with
 * the model's wrap.
 */
#include "commandframes.h"

namespace qdl {

CommandFrame StatusRequest() {
    CommandFrame f{};
    f[0] = frame::kStatus;
    f[1] = frame::kMarker;
    return f;
}

CommandFrame BlockRequest(std::uint16_t blockNumber, bool lastBlock) {
    CommandFrame f{};
    f[0] = frame::kBlock;
    f[1] = frame::kMarker;
    f[2] = static_cast<std::uint8_t>(blockNumber >> 8);
    f[3] = static_cast<std::uint8_t>(blockNumber & 0xFF);
    f[4] = lastBlock ? 1 : 0;
    return f;
}

std::uint16_t NextBlockNumber(std::uint16_t n, int wrap) {
    // With wrap 512, block 511 is followed by 0. With wrap 0, block 65535 gives 65536, which the
    // cast turns into 0.
    const int next = n + 1;
    if (wrap > 0 && next >= wrap)
        return 0;
    return static_cast<std::uint16_t>(next);
}

} // namespace qdl
