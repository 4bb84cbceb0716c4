/*
 * Maps each download outcome to its words: a line for the text front ends, whether the session's
 * own message already told it, and an optional window text. Ok maps to empty words.
 */
#include "downloadoutcomewords.h"

namespace qdl {

OutcomeWords DescribeOutcome(DownloadOutcome outcome) {
    switch (outcome) {
    case DownloadOutcome::Ok:
        return {};
    case DownloadOutcome::Logging:
        return {QStringLiteral("the logger is recording and refuses to be read"), true, {}};
    case DownloadOutcome::NoData:
        return {QStringLiteral("the logger's memory is empty"), true, {}};
    case DownloadOutcome::PortNotOpen:
        return {QStringLiteral("the logger's port cannot be opened"), true, {}};
    case DownloadOutcome::Abandoned:
        // Abandoned and BadHeader leave toldBySession false, so the command line prints their line
        // itself.
        return {QStringLiteral("the logger did not answer; download abandoned"), false, {}};
    case DownloadOutcome::Unplugged:
        // The progress window is gone and no data window comes: the window says why.
        return {QStringLiteral("the logger was unplugged during the download"), false,
                QStringLiteral("The datalogger was removed during the download; nothing was "
                               "kept.")};
    case DownloadOutcome::BadHeader:
        return {QStringLiteral("the logger's answer could not be used"), false, {}};
    }
    // Reached only for a value outside the enumerators, which gets the same empty words as Ok.
    return {};
}

} // namespace qdl
