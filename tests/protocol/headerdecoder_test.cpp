#include "headerbytes.h"
#include "headerdecoder.h"
#include "openedrecord.h"

#include <gtest/gtest.h>

namespace qdl {
namespace {

using testing::Bytes;

InstrumentRecord Opened(const char* code) {
    return testing::OpenedRecord(code);
}

struct Start {
    int y, mo, d, h, mi, s;
};

void ExpectStart(const LoggerHeader& h, Start t) {
    EXPECT_EQ(h.startYear(), t.y);
    EXPECT_EQ(h.startMonth(), t.mo);
    EXPECT_EQ(h.startDay(), t.d);
    EXPECT_EQ(h.startHour(), t.h);
    EXPECT_EQ(h.startMinute(), t.mi);
    EXPECT_EQ(h.startSecond(), t.s);
}

TEST(DecodeHeader, K63MovesTheStartByTheSkippedSamples) {
    // P = 600 bytes: F = 100 samples of 60 s skipped.
    Bytes a(20);
    a.u8(0, 0xF3)
        .u24(1, 6000)
        .u24(4, 600)
        .u8(7, 0x01 | 0x04 | 0x40)
        .u16(8, 60)
        .u16(10, 1500)
        .u16(12, 400);
    a.time(14, 2015, 3, 1, 10, 0, 0);
    InstrumentRecord r = Opened("K63");
    const auto d = DecodeHeader(a.get(), r, 256);
    ASSERT_EQ(d.status, DecodeStatus::Ok);
    EXPECT_EQ(d.imageSize, 6000u);
    EXPECT_EQ(d.firstSample, 100u);
    EXPECT_EQ(d.firstBlock, 2); // 600 / 256
    EXPECT_EQ(d.header.sampleCount(), 1000u);
    EXPECT_EQ(d.header.segmentCount(), 1u);
    EXPECT_EQ(d.header.channelCount(), 3);
    EXPECT_EQ(d.header.dateFormat(), 1);
    EXPECT_EQ(d.header.interval(), 60);
    EXPECT_EQ(d.header.alarmHigh(0), 1500);
    EXPECT_EQ(d.header.alarmLow(0), 400);
    ExpectStart(d.header, {2015, 3, 1, 11, 40, 0});
    EXPECT_EQ(r.alarmEnabled[0][0], 1);
    EXPECT_EQ(r.alarmEnabled[0][1], 0);
    EXPECT_EQ(r.unitIndex[1], 1);
}

TEST(DecodeHeader, StartCrossingIntoDaylightSavingTime) {
    // Europe/Berlin skips 02:00-03:00 on 2015-03-29: one hour after 01:30 is 03:30.
    Bytes a(20);
    a.u8(0, 0xF3).u24(1, 60).u24(4, 6).u16(8, 3600).time(14, 2015, 3, 29, 1, 30, 0);
    InstrumentRecord r = Opened("K63");
    const auto d = DecodeHeader(a.get(), r, 1024);
    ASSERT_EQ(d.status, DecodeStatus::Ok);
    ExpectStart(d.header, {2015, 3, 29, 3, 30, 0});
}

TEST(DecodeHeader, PhotoprobeFlagsGiveUnitDateFormatAndRange) {
    struct Row {
        std::uint8_t flags;
        int unit, dateFormat;
        float range;
    } rows[] = {{0xC8, 1, 0, 100.0f}, {0x00, 0, 0, 0.1f}, {0x50, 0, 1, 1.0f}, {0xA0, 0, 2, 10.0f}};
    for (const auto& row : rows) {
        Bytes a(16);
        a.u8(0, 0xF3)
            .u24(1, 300)
            .u24(4, 0)
            .u8(7, row.flags)
            .u16(8, 10)
            .time(10, 2020, 6, 1, 8, 0, 0);
        InstrumentRecord r = Opened("PHOTOPROBE");
        r.alarmEnabled[0] = {1, 1};
        const auto d = DecodeHeader(a.get(), r, 1024);
        ASSERT_EQ(d.status, DecodeStatus::Ok);
        EXPECT_EQ(r.unitIndex[0], row.unit) << int(row.flags);
        EXPECT_EQ(d.header.dateFormat(), row.dateFormat) << int(row.flags);
        EXPECT_FLOAT_EQ(d.rangeFactor, row.range) << int(row.flags);
        EXPECT_EQ(d.header.sampleCount(), 100u);
        EXPECT_EQ(r.alarmEnabled[0][0], 0);
        EXPECT_EQ(r.alarmEnabled[0][1], 0);
    }
}

TEST(DecodeHeader, Family590) {
    struct Row {
        const char* code;
        bool humidity;
        int channels;
        std::uint32_t samples;
    } rows[] = {{"590B", true, 2, 250}, {"590B", false, 1, 500}};
    for (const auto& row : rows) {
        Bytes a(21);
        a.u8(0, 0xF3)
            .u24(1, 1000)
            .u8(4, row.humidity ? 1 : 0)
            .u8(7, 0x02 | 0x04)
            .u8(8, 0x0B)
            .u16(9, 120);
        a.u8(11, 2).u8(12, 8).u8(13, 30).u8(14, 90).time(15, 2021, 12, 31, 23, 59, 0);
        InstrumentRecord r = Opened(row.code);
        const auto d = DecodeHeader(a.get(), r, 1024);
        ASSERT_EQ(d.status, DecodeStatus::Ok);
        EXPECT_EQ(d.firstBlock, 0);
        EXPECT_EQ(d.header.channelCount(), row.channels);
        EXPECT_EQ(d.header.sampleCount(), row.samples);
        EXPECT_EQ(d.header.dateFormat(), 2);
        EXPECT_EQ(d.header.interval(), 120);
        EXPECT_EQ(d.header.alarmLow(0), 2);
        EXPECT_EQ(d.header.alarmHigh(0), 8);
        EXPECT_EQ(d.header.alarmLow(1), 30);
        EXPECT_EQ(d.header.alarmHigh(1), 90);
        EXPECT_EQ(r.unitIndex[0], 1);
        EXPECT_EQ((std::array<std::int32_t, 2>{r.alarmEnabled[0][0], r.alarmEnabled[0][1]}),
                  (std::array<std::int32_t, 2>{1, 1}));
        EXPECT_EQ((std::array<std::int32_t, 2>{r.alarmEnabled[1][0], r.alarmEnabled[1][1]}),
                  (std::array<std::int32_t, 2>{0, 1}));
        ExpectStart(d.header, {2021, 12, 31, 23, 59, 0});
    }
}

TEST(DecodeHeader, QXAndV7260AreIdentical) {
    for (const char* code : {"590QX", "V7260"}) {
        Bytes a(25);
        a.u8(0, 0xF3).u24(1, 8 * 4096).u24(4, 8 * 300).u8(7, 0x04).u8(8, 0x05).u16(9, 30);
        a.u16(11, static_cast<std::uint16_t>(-50)).u16(13, 400).u16(15, 10).u16(17, 900);
        a.time(19, 2019, 12, 31, 23, 0, 0);
        InstrumentRecord r = Opened(code);
        const auto d = DecodeHeader(a.get(), r, 2048);
        ASSERT_EQ(d.status, DecodeStatus::Ok) << code;
        EXPECT_EQ(d.firstSample, 300u);
        EXPECT_EQ(d.firstBlock, 1); // 2400 / 2048
        EXPECT_EQ(d.header.sampleCount(), 4096u);
        EXPECT_EQ(d.header.alarmLow(0), 0xFFCE);
        EXPECT_EQ(d.header.alarmHigh(1), 900);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(r.unitIndex[c], 1);
        EXPECT_EQ(r.unitIndex[3], 0);
        EXPECT_EQ(r.alarmEnabled[0][0], 1);
        EXPECT_EQ(r.alarmEnabled[1][0], 1);
        // 300 x 30 s = 2.5 h later, across the new year.
        ExpectStart(d.header, {2020, 1, 1, 1, 30, 0});
    }
}

TEST(DecodeHeader, SegmentedModelsCarryNoStartAndFirstBlockIsOne) {
    for (const char* code : {"W2", "W4"}) {
        InstrumentRecord r = Opened(code);
        const int k = r.channelCount;
        const unsigned segments = 2, samples = 50;
        Bytes a(7);
        a.u8(0, 0xF3).u16(1, segments).u24(3, 10 * segments + 2 * k * samples).u8(6, 2);
        const auto d = DecodeHeader(a.get(), r, 256);
        ASSERT_EQ(d.status, DecodeStatus::Ok) << code;
        EXPECT_EQ(d.firstBlock, 1);
        EXPECT_EQ(d.header.segmentCount(), segments);
        EXPECT_EQ(d.header.sampleCount(), samples);
        EXPECT_EQ(d.header.channelCount(), k);
        EXPECT_EQ(d.header.dateFormat(), 1);
        EXPECT_EQ(d.header.interval(), 0);
        EXPECT_EQ(d.header.startYear(), 0);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(r.unitIndex[c], 2);
    }
}

// The unit byte of W2/W4 picks one of the model's unit names ("°C", "°F", "K"); any other
// value makes the answer unusable and leaves the record's units alone.
TEST(DecodeHeader, SegmentedUnitByteMustNameAUnit) {
    const struct {
        std::uint8_t unit;
        DecodeStatus status;
    } rows[] = {
        {0, DecodeStatus::Ok},       {2, DecodeStatus::Ok},       {3, DecodeStatus::BadIndex},
        {4, DecodeStatus::BadIndex}, {5, DecodeStatus::BadIndex}, {0xFF, DecodeStatus::BadIndex},
    };
    for (const char* code : {"W2", "W4"}) {
        for (const auto& row : rows) {
            InstrumentRecord r = Opened(code);
            r.unitIndex.fill(1);
            Bytes a(7);
            a.u8(0, 0xF3).u16(1, 1).u24(3, 10 + 4 * r.channelCount).u8(6, row.unit);
            EXPECT_EQ(DecodeHeader(a.get(), r, 256).status, row.status)
                << code << " unit " << int(row.unit);
            if (row.status != DecodeStatus::Ok) {
                EXPECT_EQ(r.unitIndex[0], 1) << code;
            }
        }
    }
}

TEST(DecodeHeader, EmptyShortAndUnknown) {
    struct Row {
        const char* code;
        std::size_t length;
        DecodeStatus status;
    } rows[] = {
        {"K63", 20, DecodeStatus::NoData},
        {"K63", 19, DecodeStatus::TooShort},
        {"PHOTOPROBE", 15, DecodeStatus::TooShort},
        {"W4", 6, DecodeStatus::TooShort},
        {"W2", 7, DecodeStatus::NoData},
        {"590B", 20, DecodeStatus::TooShort},
        {"590QX", 24, DecodeStatus::TooShort},
        {"V7260", 0, DecodeStatus::TooShort},
    };
    for (const auto& row : rows) {
        std::vector<std::uint8_t> a(row.length, 0);
        if (!a.empty())
            a[0] = 0xF3;
        InstrumentRecord r = Opened(row.code);
        EXPECT_EQ(DecodeHeader(a, r, 1024).status, row.status) << row.code << " " << row.length;
    }
    InstrumentRecord r;
    r.modelCode = "590";
    std::vector<std::uint8_t> a(30, 1);
    EXPECT_EQ(DecodeHeader(a, r, 1024).status, DecodeStatus::UnknownModel);
}

TEST(DecodeHeader, BlockSizeZeroDoesNotDivide) {
    Bytes a(20);
    a.u8(0, 0xF3).u24(1, 600).u24(4, 600).u16(8, 1).time(14, 2015, 1, 1, 0, 0, 0);
    InstrumentRecord r = Opened("K63");
    const auto d = DecodeHeader(a.get(), r, 0);
    EXPECT_EQ(d.status, DecodeStatus::Ok);
    EXPECT_EQ(d.firstBlock, 0);
}

} // namespace
} // namespace qdl
