// The dataset record: one recording of one logger, all of its segments, statistics and
// the graph's display settings. Views, the data file and the exports work only on this;
// the graph's working state (span, zoom, layout) is the graph's own.
#pragma once

#include "loggerheader.h"
#include "modelcatalogue.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace qdl {

inline constexpr int kRecordChannels = 5;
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
    std::array<double, 2> m_autoAxisMax{};
    std::array<double, 2> m_autoAxisMin{};
    std::uint8_t m_axisCount = 1;
    std::array<Colour, kRecordChannels> m_channelColour{};
    Colour m_backgroundColour = 0;
    Colour m_gridColour = 0;

    // --- per segment ---
    std::vector<std::uint32_t> m_segSampleCount;
    std::vector<std::uint32_t> m_segInterval;
    std::vector<std::uint16_t> m_segYear;
    std::vector<std::uint8_t> m_segMonth, m_segDay, m_segHour, m_segMinute, m_segSecond;

    // --- statistics: dataset-wide per channel, and per segment at s * 5 + c ---
    std::array<float, kRecordChannels> m_maxValue{}, m_minValue{}, m_avgValue{};
    std::array<std::uint32_t, kRecordChannels> m_maxIndex{}, m_minIndex{};
    std::vector<float> m_segMax, m_segMin, m_segAvg;
    std::vector<std::uint32_t> m_segMaxIndex, m_segMinIndex;

    QString m_instrumentName; // set through SetInstrument, which also sets the model
    int m_currentSegment = 0;
    bool m_openedFromFile = false;
    bool m_saved = false;
    std::uint8_t m_activeTab = 0;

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
    static std::size_t StatIndex(std::size_t segment, int channel) {
        return segment * kRecordChannels + static_cast<std::size_t>(channel);
    }

    // Sizes every array for the counts in m_header: the per-segment arrays are zeroed,
    // the sample rows are only sized (the filler writes every one).
    void AllocateArrays();
    // Releases every array and sets the counts to zero.
    void ReleaseArrays();

    // 0-based global index of the first sample of a segment, and one past its last.
    std::uint64_t SegmentFirst(std::uint32_t segment) const;
    std::uint64_t SegmentEnd(std::uint32_t segment) const {
        return SegmentFirst(segment) + m_segSampleCount[segment];
    }
    // The segment holding a global sample index; SegmentCount() when beyond the last.
    std::uint32_t SegmentOf(std::uint64_t globalIndex) const;

    // Whether a reading of the channel counted toward the segment's extremes: without one,
    // the starting extremes remain (the maximum below the minimum).
    bool HasCountedReading(std::uint32_t segment, int channel) const {
        const std::size_t at = StatIndex(segment, channel);
        return at < m_segMax.size() && at < m_segMin.size() && m_segMax[at] >= m_segMin[at];
    }

    // The current segment as an index; a negative number reads as segment 0.
    std::uint32_t CurrentSegment() const {
        return static_cast<std::uint32_t>(std::max(m_currentSegment, 0));
    }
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
    // m_axisCount and the automatic axis ends m_autoAxisMin/m_autoAxisMax of the current
    // segment; the graph takes its axis ends from them.
    void ComputeAxisRanges();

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
