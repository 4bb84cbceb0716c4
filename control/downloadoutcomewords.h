// What the end of a download is called, in one table for every front end: the window,
// the command line and the watch's log.
#pragma once

#include "sessionhost.h"

#include <QString>

namespace qdl {

struct OutcomeWords {
    // One line for the command line and the watch's log; empty for a download that worked.
    QString line;
    // The session's own message already says all there is: the command line, which prints
    // the session's messages, adds no line of its own.
    bool toldBySession = false;
    // The message box a window shows when the session said nothing; empty: none.
    QString window;
};

OutcomeWords DescribeOutcome(DownloadOutcome outcome);

} // namespace qdl
