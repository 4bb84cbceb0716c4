// The dataset record: one recording of one logger, all of its segments, statistics and
// the graph's display settings. Views, the data file and the exports work only on this;
// the graph's working state (span, zoom, layout) is the graph's own.
#pragma once

#include "loggerheader.h"
#include "modelcatalogue.h"
#include "segment.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace qdl {

inline constexpr int kRecordUnits = 5;

using Colour = std::uint32_t; // 0x00BBGGRR, as the data file stores it

constexpr Colour Rgb(int r, int g, int b) {
    return static_cast<Colour>(r) | (static_cast<Colour>(g) << 8) | (static_cast<Colour>(b) << 16);
}

// The graph settings that travel with the data file.
struct DisplayState {
    std::uint8_t m_showVerticalAxis = 0;
    std::uint8_t m_showHorizontalAxis = 0;
    std::array<std::uint8_t, kRecordChannels> m_showDataLine{};
    std::array<std::uint8_t, kRecordChannels> m_showHighAlarmLine{};
    std::array<std::uint8_t, kRecordChannels> m_showLowAlarmLine{};
    std::array<std::uint8_t, kRecordChannels> m_markPoints{};
    std::array<QString, kRecordChannels> m_channelName;
    std::array<std::array<QString, kRecordUnits>, kRecordChannels> m_unitName;
};

class CDataloggerDoc : public DisplayState {
public:
    // --- samples: N rows of C floats, one contiguous array, base units ---
    std::vector<float> m_values;
    float m_resolution = 1.0f;
    LoggerHeader m_header;

    std::array<std::uint8_t, kRecordChannels> m_unitIndex{};
    std::array<std::uint8_t, kRecordChannels> m_axisOf{};
    std::array<std::array<std::uint32_t, 2>, kRecordChannels>
        m_alarmEnabled{}; // [c][kAlarmLow], [c][kAlarmHigh]; 1: on
    std::array<Colour, kRecordChannels> m_channelColour{};
    Colour m_backgroundColour = 0;
    Colour m_gridColour = 0;

    std::vector<Segment> m_segments;
    // Dataset-wide statistics per channel (see KeepsDatasetStatistics).
    std::array<ChannelStatistics, kRecordChannels> m_statistics{};

    QString m_instrumentName; // set through SetInstrument, which also sets the model
    bool m_openedFromFile = false;
    bool m_saved = false;

    // The instrument's name and its model's catalogue entry, set together where the name
    // enters (a download, a data file); the one-argument form takes the model from the name.
    void SetInstrument(QString name, const ModelInfo* model) {
        m_instrumentName = std::move(name);
        m_model = model;
    }
    void SetInstrument(QString name);
    // nullptr for a model the catalogue does not know.
    const ModelInfo* Model() const { return m_model; }

    // --- sizes ---
    std::uint32_t SampleCount() const { return m_header.sampleCount(); }
    std::uint32_t SegmentCount() const { return m_header.segmentCount(); }
    int ChannelCount() const { return m_header.channelCount(); }

    float Value(std::size_t sample, int channel) const {
        return m_values[sample * static_cast<std::size_t>(ChannelCount()) +
                        static_cast<std::size_t>(channel)];
    }
    float& Value(std::size_t sample, int channel) {
        return m_values[sample * static_cast<std::size_t>(ChannelCount()) +
                        static_cast<std::size_t>(channel)];
    }
    // The statistics of channel c in segment s.
    const ChannelStatistics& Statistics(std::uint32_t s, int c) const {
        return m_segments[s].channels[static_cast<std::size_t>(c)];
    }
    // Whether a reading of the channel counted toward the segment's extremes.
    bool HasCountedReading(std::uint32_t segment, int channel) const {
        return segment < m_segments.size() && channel >= 0 && channel < kRecordChannels &&
               Statistics(segment, channel).extremes.has_value();
    }

    // Sizes the samples and segments for the counts in m_header: the segments are
    // zeroed, the sample rows are only sized (the filler writes every one).
    void AllocateArrays();
    // Releases every array and sets the counts to zero.
    void ReleaseArrays();

    // 0-based global index of the first sample of a segment, and one past its last.
    std::uint64_t SegmentFirst(std::uint32_t segment) const;
    std::uint64_t SegmentEnd(std::uint32_t segment) const {
        return SegmentFirst(segment) + m_segments[segment].sampleCount;
    }
    // The segment holding a global sample index; SegmentCount() when beyond the last.
    std::uint32_t SegmentOf(std::uint64_t globalIndex) const;

    // The unit name in use for a channel.
    const QString& UnitInUse(int channel) const {
        return m_unitName[channel][m_unitIndex[channel]];
    }

    double ConvertUnit(double value, QStringView unit) const;
    // Whether ConvertUnit changes a value shown in unit (the base units pass unchanged).
    static bool ConvertsUnit(QStringView unit) {
        return unit == u"\u00B0F" || unit == u"K" || unit == u"FC";
    }
    static bool IsTemperatureUnit(QStringView unit) {
        return unit == u"\u00B0C" || unit == u"\u00B0F" || unit == u"K";
    }
    QString FormatValue(double value, QStringView unit) const;
    // How many value axes the graph draws: two when a channel is on the right one. The
    // data file stores it; it follows from the channels' axes.
    std::uint8_t AxisCount() const;

    // Copies the first segment's interval and start into the header, as a download leaves
    // them; an interval past the header's 16 bits stands there as the largest it holds.
    // Does nothing without segments.
    void HeaderFromFirstSegment();

    // The graph settings a download gets when it first fills a document (all of them
    // travel with the data file).
    void SetDownloadGraphDefaults();

private:
    const ModelInfo* m_model = nullptr;
};

} // namespace qdl
