/*
 * Tests the length-prefixed string format used in data files. The writer always emits the FF FE FF
 * marker followed by UTF-16LE code units, with the length in the shortest form that holds it. The
 * reader also accepts the marker-less single-byte form, decoded as Windows-1252. Any length that
 * runs past the end of the input gives Truncated and leaves the output string as it was.
 */
#include "archivestring.h"

#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

std::vector<std::uint8_t> Written(QStringView text) {
    std::vector<std::uint8_t> bytes;
    ByteWriter w(bytes);
    WriteArchiveString(w, text);
    return bytes;
}

// A length up to 254 takes one byte. 255 needs the FF escape and then a 16-bit length, and 16 bits
// serve up to 0xFFFD. 0xFFFE takes a second FF FF escape and then a 32-bit length. Each case must
// also read back fully, leaving no bytes.
TEST(ArchiveString, LengthFormsAtTheirLimits) {
    struct Case {
        qsizetype length;
        std::vector<std::uint8_t> prefix; // marker and length bytes
    };
    const Case cases[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {18, {0xFF, 0xFE, 0xFF, 0x12}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Degree signs make every code unit B0 00, so the byte order after the prefix can be
        // checked.
        QString text(c.length, u'\u00B0');
        const auto bytes = Written(text);
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2 * static_cast<std::size_t>(c.length));
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin()));
        if (c.length > 0) {
            EXPECT_EQ(bytes[c.prefix.size()], 0xB0); // UTF-16LE, low byte first
            EXPECT_EQ(bytes[c.prefix.size() + 1], 0x00);
        }
        ByteReader in(bytes);
        QString back;
        ASSERT_EQ(ReadArchiveString(in, back), StringReadStatus::Ok);
        EXPECT_EQ(back, text);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(ArchiveString, ReadsTheSingleByteFormAsWindows1252) {
    // "23€°" in Windows-1252, then a 300-byte text with a WORD length.
    std::vector<std::uint8_t> bytes = {0x04, '2', '3', 0x80, 0xB0};
    ByteReader in(bytes);
    QString text;
    ASSERT_EQ(ReadArchiveString(in, text), StringReadStatus::Ok);
    EXPECT_EQ(text, QStringLiteral("23\u20AC\u00B0"));

    // The single-byte form uses the same escape: FF, then 0x012C, which is 300 in little-endian
    // order.
    std::vector<std::uint8_t> longer = {0xFF, 0x2C, 0x01};
    longer.resize(3 + 300, 'x');
    ByteReader in2(longer);
    ASSERT_EQ(ReadArchiveString(in2, text), StringReadStatus::Ok);
    EXPECT_EQ(text, QString(300, u'x'));
}

// Each input ends before its declared length, or before its length bytes themselves, including
// lengths far beyond any real input.
TEST(ArchiveString, LengthsPastTheEndAreRefused) {
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {0x05, 'a', 'b'},
        {0xFF},
        {0xFF, 0x00},
        {0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 'b', 0},
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, // 4 G code units
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},                   // 2 GB single-byte
    };
    for (const auto& bytes : cases) {
        ByteReader in(bytes);
        QString text = QStringLiteral("kept");
        EXPECT_EQ(ReadArchiveString(in, text), StringReadStatus::Truncated) << bytes.size();
        EXPECT_EQ(text, QStringLiteral("kept"));
    }
}

} // namespace
} // namespace qdl::testing
