// What the scale format dialog edits and what its OK does, without widgets: the time span
// of the current segment, the units of the channels and the ends of each vertical axis.
#pragma once

#include "graphstate.h"
#include "localtime.h"

#include <QString>
#include <array>
#include <cstdint>

namespace qdl {

class CDataloggerDoc;

namespace scale {

// A value taken to three decimals, halves away from zero.
double ThreeDecimals(double v);

// An hour, minute or second field while typing: the number clamped to max and written as
// two digits. A text that is not all digits comes back unchanged with ok false.
QString ClampedTimeText(const QString& text, int max, bool* ok = nullptr);

inline const QString kEndBeforeStart =
    QStringLiteral("The end time must be larger than the start time!");
inline const QString kNoData = QStringLiteral("There is no data to show between this timespan!");
inline const QString kMaxNotAboveMin =
    QStringLiteral("The maximum vertical scale must be larger than the minimum vertical scale!");

struct ScaleFormat {
    DateTime start;
    DateTime end;
    int timeChoice = 1;     // 0 auto, 1 custom
    int verticalChoice = 1; // 0 auto, 1 custom
    std::array<double, 2> customMin{};
    std::array<double, 2> customMax{};
    std::array<std::uint8_t, 5> unitIndex{};

    // The values the dialog opens with: the time window's ends, the axis ends to three
    // decimals, the units in use; both choices custom.
    static ScaleFormat FromDocument(const CDataloggerDoc& doc, const GraphState& g);

    // A unit chosen for a channel; a temperature unit switches every temperature channel.
    void SelectUnit(const CDataloggerDoc& doc, int channel, int index);

    // OK: the message that keeps the dialog open, or an empty text once the time window,
    // the units and the axis ends are in force (the graph back to full range). Nothing
    // changes while a message is returned.
    QString Apply(CDataloggerDoc& doc, GraphState& g) const;
};

// The 1-based global numbers of the first and last samples of the current segment at or
// after the start and the end, or a message.
struct Span {
    int first = 0;
    int last = 0;
    QString message;
};
Span SpanOf(const CDataloggerDoc& doc, std::uint32_t segment, const DateTime& start,
            const DateTime& end);

} // namespace scale
} // namespace qdl
