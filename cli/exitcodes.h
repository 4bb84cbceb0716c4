// Exit codes of datalogger-cli; 0 only on success.
#pragma once

namespace qdl::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,         // unknown command, bad option or value
    kExitNoInstrument = 2,  // no logger found, or not the one asked for
    kExitPort = 3,          // the logger's port cannot be opened
    kExitLogging = 4,       // the logger is recording and refuses to be read
    kExitNoData = 5,        // the logger's memory is empty
    kExitDownload = 6,      // no answer, unplugged or an unusable answer
    kExitFile = 7,          // a data file cannot be read or an output cannot be written
    kExitSettings = 8,      // the settings were refused or not acknowledged
    kExitHangUp = 129,      // SIGHUP (a closed terminal)
    kExitInterrupted = 130, // SIGINT (Ctrl+C)
    kExitTerminated = 143,  // SIGTERM
};

} // namespace qdl::cli
