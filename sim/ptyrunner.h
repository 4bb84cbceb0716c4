// Serves one emulated logger on a pseudo-terminal: a thread answers on the master side,
// a link at a chosen path points to the slave (where the port pattern finds it), and a
// fake sysfs entry makes discovery list it. Unplugging hangs the line up exactly as a
// removed USB bridge does and removes the entry and the link.
//
// The slave side: a pty master reads EIO (and polls POLLHUP) while no slave is open, so
// the runner keeps its own slave descriptor open from creation until the first bytes
// arrive from the program, which proves the program has the port open. When the program
// later closes its last descriptor, the runner puts a fresh pseudo-terminal behind the
// same link, as the kernel frees a real tty at its last close (this also drops the
// exclusive-use flag, which a pty slave otherwise keeps while its master lives).
#pragma once

#include "loggeremulator.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace qdl::sim {

class FakeSysfsEntry;

struct PtyRunnerOptions {
    QString linkPath;    // symlink to the slave; empty: none
    QString sysfsRoot;   // fake sysfs root; empty: no entry
    int portNumber = -1; // n of ttyUSBn for the sysfs entry
    // Called on the serving thread for every frame received (not under the runner's lock).
    std::function<void(const FrameRecord&)> onFrame;
};

class PtyRunner {
public:
    PtyRunner(std::unique_ptr<LoggerEmulator> emulator, PtyRunnerOptions options);
    ~PtyRunner();
    PtyRunner(const PtyRunner&) = delete;
    PtyRunner& operator=(const PtyRunner&) = delete;

    // Creates the pseudo-terminal, the link and the sysfs entry and starts serving.
    bool Start(QString* error = nullptr);
    bool IsPlugged() const;
    QString SlavePath() const;
    QString LinkPath() const { return m_options.linkPath; }

    // Hangs the line up, removes the sysfs entry and the link, stops the thread and
    // hands the emulator back (with its memory, settings and log) for a later plug.
    std::unique_ptr<LoggerEmulator> Unplug();

    // Thread-safe views of the emulator.
    FrameLog Log() const;
    FrameCounters Counters() const;
    // Runs f on the emulator under the runner's lock (faults, recording, truth).
    void WithEmulator(const std::function<void(LoggerEmulator&)>& f);

private:
    struct Session;
    struct Shared;

    void Serve();
    void HangUp();

    PtyRunnerOptions m_options;
    std::unique_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace qdl::sim
