/*
 * Maps the last signal received to the exit code a shell would report for it, with SIGINT's code
 * as the default.
 */
#include "interrupt.h"

#include "exitcodes.h"

#include <csignal>

namespace qdl::cli {

int InterruptGuard::ExitCode() const {
    switch (Signal()) {
    case SIGTERM:
        return kExitTerminated;
    case SIGHUP:
        return kExitHangUp;
    default:
        return kExitInterrupted;
    }
}

} // namespace qdl::cli
