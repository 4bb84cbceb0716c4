// Facts every entry of the model catalogue holds, checked against the entry's own fields
// and against what the link, the frames and the header can carry, so that a wrong or
// inconsistent number in the table shows here and not first at a logger.
#include "commandframes.h"
#include "instrumentrecord.h"
#include "linesettings.h"
#include "modelcatalogue.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>
#include <vector>

namespace qdl {
namespace {

// Bytes one stored value takes, by the way a model's memory stores its samples.
int BytesPerValue(SampleEncoding encoding) {
    return encoding == SampleEncoding::Photoprobe ? 3 : 2;
}

// The header states the memory's byte count in three bytes.
constexpr std::uint64_t kLargestImage = 0xFFFFFF;

TEST(Catalogue, AcceptsExactlyTheCodesOfItsTable) {
    std::set<std::string> codes;
    for (const ModelInfo& m : AllModels()) {
        SCOPED_TRACE(m.code);
        EXPECT_TRUE(codes.insert(m.code).second) << "code twice in the table";
        EXPECT_EQ(FindModel(QString::fromLatin1(m.code)), &m);
        EXPECT_TRUE(IsAcceptedModel(QString::fromLatin1(m.code)));
    }
    EXPECT_EQ(codes,
              (std::set<std::string>{"K63", "W2", "W4", "PHOTOPROBE", "590QX", "V7260", "590B"}));
    // Near misses: another case, a code of the same family, spaces, a prefix, nothing.
    for (const char* code :
         {"k63", "w2", "Photoprobe", "590qx", "590b", "590", "590B ", " W4", "", "V726", "K63_1"}) {
        EXPECT_FALSE(IsAcceptedModel(QString::fromLatin1(code))) << '"' << code << '"';
        EXPECT_EQ(FindModel(QString::fromLatin1(code)), nullptr) << '"' << code << '"';
    }
}

TEST(Catalogue, EveryChannelHasANameAndItsUnitsInOrder) {
    for (const ModelInfo& m : AllModels()) {
        SCOPED_TRACE(m.code);
        const ChannelLayout& l = m.channels;
        ASSERT_GE(l.channelCount, 1);
        ASSERT_LE(l.channelCount, kMaxChannels);
        std::set<QString> names;
        for (int c = 0; c < l.channelCount; ++c) {
            SCOPED_TRACE(c);
            EXPECT_FALSE(l.names[c].isEmpty());
            EXPECT_TRUE(names.insert(l.names[c]).second) << "two channels of one name";
            EXPECT_FALSE(l.units[c][0].isEmpty());
        }
        // Units are listed from index 0 without a gap, each once; a temperature in degrees
        // offers Fahrenheit as unit 1, which the header's unit flag selects. The same holds
        // beyond the count, where a W2 keeps the names and units of T3 and T4.
        for (int c = 0; c < kMaxChannels; ++c) {
            SCOPED_TRACE(c);
            std::set<QString> units;
            bool ended = false;
            for (const QString& u : l.units[c]) {
                ended = ended || u.isEmpty();
                EXPECT_TRUE(u.isEmpty() || (!ended && units.insert(u).second)) << u.toStdString();
            }
            if (l.units[c][0] == QStringLiteral(u"\u00B0C")) {
                EXPECT_EQ(l.units[c][1], QStringLiteral(u"\u00B0F"));
            }
            EXPECT_TRUE(l.units[c][0].isEmpty() || !l.names[c].isEmpty()) << "units without a name";
        }
        for (int c = 0; c < kMaxChannels; ++c) {
            EXPECT_LE(m.openingAxisOf[c], 1) << c;
            EXPECT_LE(m.graphAxisOf[c], 1) << c;
        }
    }
}

TEST(Catalogue, FramesAndLineFitTheLink) {
    for (const ModelInfo& m : AllModels()) {
        SCOPED_TRACE(m.code);
        termios t{};
        LineSettings line;
        line.baud = static_cast<std::uint32_t>(m.lineSpeed);
        EXPECT_EQ(ApplyLineSettings(t, line), 0) << m.lineSpeed << " bit/s";

        ASSERT_GE(m.frameLength, 1);
        ASSERT_LE(m.frameLength, static_cast<int>(kFrameBufferSize));
        // Cutting a frame to the model's length loses none of a request's bytes.
        for (const CommandFrame& f : {StatusRequest(), BlockRequest(0xFFFF, true)})
            for (std::size_t i = static_cast<std::size_t>(m.frameLength); i < f.size(); ++i)
                EXPECT_EQ(f[i], 0) << "byte " << i;
        // The automatic-start bit lies in the bytes sent; a model without settings has none.
        if (m.settingsFrame == SettingsFrameLayout::None) {
            EXPECT_EQ(m.autoStartByte, -1);
        } else {
            EXPECT_GE(m.autoStartByte, 2) << "the command and marker bytes come first";
            EXPECT_LT(m.autoStartByte, m.frameLength);
            EXPECT_GE(m.autoStartBit, 0);
            EXPECT_LE(m.autoStartBit, 7);
        }
        // The block counter is 16 bits wide.
        EXPECT_GE(m.blockWrap, 0);
        EXPECT_LE(m.blockWrap, 0x10000);
    }
}

TEST(Catalogue, SampleBytesAndCapacitiesAgree) {
    for (const ModelInfo& m : AllModels()) {
        SCOPED_TRACE(m.code);
        EXPECT_EQ(m.bytesPerSample, m.channels.channelCount * BytesPerValue(m.encoding));
        // A full memory's byte count fits the header's size field.
        EXPECT_LE(std::uint64_t{m.logCapacity} * static_cast<std::uint64_t>(m.bytesPerSample),
                  kLargestImage);
        EXPECT_EQ(LogCapacity(m, true), m.logCapacity);
        if (m.logCapacityWithoutHumidity == 0) {
            EXPECT_EQ(LogCapacity(m, false), m.logCapacity);
            continue;
        }
        // Without humidity one value less per sample: the same memory holds more samples.
        const std::uint32_t without = LogCapacity(m, false);
        const int bytesWithout = m.bytesPerSample - BytesPerValue(m.encoding);
        ASSERT_GT(bytesWithout, 0);
        EXPECT_EQ(std::uint64_t{without} * static_cast<std::uint64_t>(bytesWithout),
                  std::uint64_t{m.logCapacity} * static_cast<std::uint64_t>(m.bytesPerSample));
    }
}

TEST(Catalogue, The590BHoldsTwiceTheSamplesWithoutHumidity) {
    const ModelInfo* b = FindModel(u"590B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(LogCapacity(*b, true), 130048u);
    EXPECT_EQ(LogCapacity(*b, false), 260096u);
}

TEST(Catalogue, AlarmChannelsAreChannelsOfTheModel) {
    for (const ModelInfo& m : AllModels()) {
        SCOPED_TRACE(m.code);
        EXPECT_EQ(m.settingsAlarmChannels >> m.channels.channelCount, 0)
            << "an alarm offered for a channel the model does not have";
        const std::vector<int> channels = AlarmChannels(m);
        for (std::size_t i = 0; i < channels.size(); ++i) {
            EXPECT_GE(channels[i], 0);
            EXPECT_LT(channels[i], m.channels.channelCount);
            if (i > 0) {
                EXPECT_LT(channels[i - 1], channels[i]) << "in channel order";
            }
            EXPECT_TRUE((m.settingsAlarmChannels >> channels[i]) & 1);
        }
        EXPECT_EQ(channels.size(),
                  static_cast<std::size_t>(std::popcount(m.settingsAlarmChannels)));
    }
}

TEST(Catalogue, AlarmLimitFieldsReadAsSignedNumbersOfTheirWidth) {
    struct Case {
        int bits;
        std::uint16_t field;
        int limit;
    };
    const Case cases[] = {
        {8, 0x0000, 0},      {8, 0x007F, 127},     {8, 0x0080, -128}, {8, 0x00FF, -1},
        {8, 0x00EC, -20},    {8, 0xFF05, 5},       {16, 0x0000, 0},   {16, 0x00FF, 255},
        {16, 0x7FFF, 32767}, {16, 0x8000, -32768}, {16, 0xFFFF, -1},  {16, 0xFF38, -200},
    };
    std::set<int> widths;
    for (const ModelInfo& m : AllModels()) {
        EXPECT_TRUE(m.alarmLimitBits == 8 || m.alarmLimitBits == 16) << m.code;
        widths.insert(m.alarmLimitBits);
        for (const Case& c : cases)
            if (c.bits == m.alarmLimitBits) {
                EXPECT_EQ(SignedAlarmLimit(&m, c.field), c.limit) << m.code << " " << c.field;
            }
    }
    EXPECT_EQ(widths, (std::set<int>{8, 16})) << "both widths are in use";
    // A model not known reads 16 bits.
    for (const Case& c : cases)
        if (c.bits == 16) {
            EXPECT_EQ(SignedAlarmLimit(nullptr, c.field), c.limit) << c.field;
        }
}

// The names of the fields in which two entries differ, the code aside.
std::vector<std::string> Differences(const ModelInfo& a, const ModelInfo& b) {
    std::vector<std::string> d;
    auto check = [&](const char* name, bool same) {
        if (!same)
            d.emplace_back(name);
    };
    check("lineSpeed", a.lineSpeed == b.lineSpeed);
    check("frameLength", a.frameLength == b.frameLength);
    check("blockWrap", a.blockWrap == b.blockWrap);
    check("settingsDialog", a.settingsDialog == b.settingsDialog);
    check("iconPair", a.iconPair == b.iconPair);
    check("channelCount", a.channels.channelCount == b.channels.channelCount);
    check("names", a.channels.names == b.channels.names);
    check("units", a.channels.units == b.channels.units);
    check("encoding", a.encoding == b.encoding);
    check("bytesPerSample", a.bytesPerSample == b.bytesPerSample);
    check("displayRule", a.displayRule == b.displayRule);
    check("openingAxisOf", a.openingAxisOf == b.openingAxisOf);
    check("graphAxisOf", a.graphAxisOf == b.graphAxisOf);
    check("logCapacity", a.logCapacity == b.logCapacity);
    check("alarmLimitBits", a.alarmLimitBits == b.alarmLimitBits);
    check("settingsFrame", a.settingsFrame == b.settingsFrame);
    check("fastestSampleSeconds", a.fastestSampleSeconds == b.fastestSampleSeconds);
    check("logCapacityWithoutHumidity",
          a.logCapacityWithoutHumidity == b.logCapacityWithoutHumidity);
    check("settingsAlarmChannels", a.settingsAlarmChannels == b.settingsAlarmChannels);
    check("autoStartByte", a.autoStartByte == b.autoStartByte);
    check("autoStartBit", a.autoStartBit == b.autoStartBit);
    check("ackMessages", a.ackMessages == b.ackMessages);
    return d;
}

TEST(Catalogue, TwinModelsDifferOnlyWhereTheyMay) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        std::vector<std::string> differences;
    };
    const Case cases[] = {
        // 590QX and V7260 behave identically everywhere.
        {u"590QX", u"V7260", {}},
        // W2 and W4 differ only in their channel count, and so in their samples' size.
        {u"W2", u"W4", {"channelCount", "bytesPerSample"}},
    };
    for (const Case& c : cases) {
        const ModelInfo* a = FindModel(c.a);
        const ModelInfo* b = FindModel(c.b);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(Differences(*a, *b), c.differences) << a->code << " and " << b->code;
    }
}

TEST(Catalogue, OpeningFillsTheRecordFromTheModelsEntry) {
    for (const ModelInfo& m : AllModels()) {
        SCOPED_TRACE(m.code);
        InstrumentRecord r;
        r.modelCode = QString::fromLatin1(m.code);
        r.serialNumber = QStringLiteral("00042");
        // What an earlier model and header left behind.
        for (auto& units : r.unitName)
            units.fill(QStringLiteral("stale"));
        r.channelName.fill(QStringLiteral("stale"));
        r.unitIndex.fill(3);
        r.axisOf.fill(1);
        for (auto& pair : r.alarmEnabled)
            pair = {true, true};
        ASSERT_TRUE(FillOnOpening(r));
        EXPECT_EQ(r.baudRate, m.lineSpeed);
        EXPECT_EQ(r.channelCount, m.channels.channelCount);
        EXPECT_EQ(r.channelName, m.channels.names);
        EXPECT_EQ(r.unitName, m.channels.units);
        EXPECT_EQ(r.axisOf, m.openingAxisOf);
        for (int c = 0; c < kMaxChannels; ++c) {
            EXPECT_EQ(r.unitIndex[c], 0) << c;
            EXPECT_FALSE(r.alarmEnabled[c][kAlarmLow] || r.alarmEnabled[c][kAlarmHigh]) << c;
        }
        EXPECT_EQ(r.InstrumentName(), r.modelCode + QStringLiteral("_00042"));
        EXPECT_EQ(r.Model(), &m);
    }

    // A W2 counts two channels but has the names of all four.
    InstrumentRecord w2;
    w2.modelCode = QStringLiteral("W2");
    ASSERT_TRUE(FillOnOpening(w2));
    EXPECT_EQ(w2.channelCount, 2);
    EXPECT_EQ(w2.channelName[2], QStringLiteral("T3"));
    EXPECT_EQ(w2.channelName[3], QStringLiteral("T4"));

    // A code the catalogue does not know leaves the record as it was.
    InstrumentRecord unknown;
    unknown.modelCode = QStringLiteral("590");
    unknown.baudRate = 1234;
    unknown.channelName[0] = QStringLiteral("kept");
    EXPECT_FALSE(FillOnOpening(unknown));
    EXPECT_EQ(unknown.baudRate, 1234);
    EXPECT_EQ(unknown.channelName[0], QStringLiteral("kept"));
}

TEST(Catalogue, ModelCodeOfInstrumentName) {
    EXPECT_EQ(ModelCodeOf(u"590B_00123"), u"590B");
    EXPECT_EQ(ModelCodeOf(u"W4_a_b"), u"W4");
    EXPECT_EQ(ModelCodeOf(u"K63"), u"K63");
}

} // namespace
} // namespace qdl
