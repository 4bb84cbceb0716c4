// Serves one emulated logger on a pseudo-terminal: a thread answers on the master side,
// a link at a chosen path points to the slave (where the port pattern finds it), and a
// fake sysfs entry makes discovery list it. Unplugging hangs the line up exactly as a
// removed USB bridge does and removes the entry and the link.
//
// The slave side: a pty master reads EIO (and polls POLLHUP) while no slave is open, and
// a pty slave keeps its exclusive-use flag (TIOCEXCL) after its last close for as long as
// the master lives, where a real tty drops it: the program's reopen after a close would
// fail with EBUSY (for users other than root). So the runner keeps its own slave
// descriptor open for the whole time the logger is plugged: the master never reads EIO,
// the raw settings stay, and through that descriptor the runner clears the exclusive
// flag whenever bytes arrive. The port is therefore exclusive from the program's open
// to its first frame only, and a program that opens exclusively and closes without
// sending anything leaves the port busy for others until the next plug. Should the
// runner's descriptor ever be lost, it opens the slave again or, failing that, puts a
// fresh pseudo-terminal behind the same link.
#pragma once

#include "loggeremulator.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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
    // Asks the serving thread to end without waiting for it, so that several runners
    // stop side by side; the Unplug that follows then finds it ended or ending.
    void RequestStop();

    // Thread-safe views of the emulator.
    FrameLog Log() const;
    FrameCounters Counters() const;
    // Runs f on the emulator under the runner's lock (faults, recording, truth).
    void WithEmulator(const std::function<void(LoggerEmulator&)>& f);

private:
    struct Session;
    struct Shared;

    // The serving thread: waits, reads requests, writes answers that are due, and follows
    // the program closing and reopening the port, until unplugged.
    void Serve();
    // Its steps. Each returns false when serving must end.
    bool WaitForWork(const std::vector<Session*>& sessions, std::vector<short>& revents);
    bool ReadRequests(Session& session); // false: the program closed the port
    void WriteDueAnswers(const std::vector<Session*>& sessions);
    bool ContinueUnlessDrainedForUnplug(const std::vector<Session*>& sessions);
    bool ReopenAfterHangUps(const std::vector<Session*>& hungUp);
    void HangUp();

    PtyRunnerOptions m_options;
    std::unique_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace qdl::sim
