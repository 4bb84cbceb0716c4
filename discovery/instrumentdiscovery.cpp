/*
 * Device events only start timers, and OnTimer then rebuilds the table, reopens a logger that was
 * found again, or retries a refused open. The table remembers the open logger by name and port, so
 * it can be matched again after a rescan moves the records. A refused open during the arrival
 * window stores the logger's name and path and is tried again on a timer until its tries run out.
 * OpenInstrument cancels any pending retry first.
 */
#include "instrumentdiscovery.h"

#include "devicewatcher.h"
#include "ids.h"
#include "instrumentopener.h"
#include "sysfsscan.h"

#include <cerrno>
#include <utility>

namespace qdl {

InstrumentDiscovery::InstrumentDiscovery(ITimerHost& timers, IInstrumentPort& port,
                                         DiscoveryHooks hooks, DeviceSettings devices)
    : m_timers(timers), m_port(port), m_hooks(std::move(hooks)), m_devices(std::move(devices)) {}

void InstrumentDiscovery::StartWatching(DeviceWatcher& watcher) {
    watcher.Start(
        m_devices.sysfsRoot, [this] { OnDeviceArrival(); }, [this] { OnDeviceRemoval(); });
    DiscoverInstruments();
}

void InstrumentDiscovery::DiscoverInstruments() {
    auto found = ScanInstruments(m_devices);
    if (!found) {
        // Nothing could be read: the list stays, but the open logger counts as gone.
        m_table.ForgetOpenInstrument();
        Changed();
        return;
    }
    // Replace says whether the logger that was open before the scan is among the new records; that
    // logger is then the selected one, and the reopen timer opens it.
    const bool refound = m_table.Replace(std::move(*found));
    Changed();
    if (refound)
        m_timers.StartTimer(ids::discovery::kTimerReopen, ids::discovery::kReopenDelayMs);
}

bool InstrumentDiscovery::OpenInstrument() {
    CancelRetry();
    // A refused open gets retries only while the arrival window timer runs; at any other time
    // there is a single try.
    const bool afterArrival = m_timers.IsTimerRunning(ids::discovery::kTimerArrivalWindow);
    return TryOpen(afterArrival ? ids::discovery::kOpenRetryTries : 0);
}

bool InstrumentDiscovery::TryOpen(int retriesLeft) {
    InstrumentRecord* record = m_table.SelectedRecord();
    if (!record)
        return false;
    const int error = OpenInstrumentPort(m_port, *record);
    if (error == 0) {
        m_table.MarkSelectedOpened();
        if (m_hooks.resetExchange)
            m_hooks.resetExchange();
        Changed();
        return true;
    }
    // Example: retriesLeft 3 and EACCES store 2 tries. Each further refusal stores one fewer, and
    // the refusal that arrives with 0 left shows the message.
    if (retriesLeft > 0 && IsTransientOpenError(error)) {
        // The name and path are kept instead of the record, because a rebuilt table moves the
        // records.
        m_retryName = record->InstrumentName();
        m_retryPath = DevicePathOf(*record);
        m_retriesLeft = retriesLeft - 1;
        m_timers.StartTimer(ids::discovery::kTimerOpenRetry, ids::discovery::kOpenRetryDelayMs);
        return false;
    }
    if (m_hooks.showMessage)
        m_hooks.showMessage(OpenFailureMessage(DevicePathOf(*record), error));
    return false;
}

void InstrumentDiscovery::RetryOpen() {
    // The retry timer is stopped here rather than in OnTimer, so it fires once per try.
    m_timers.StopTimer(ids::discovery::kTimerOpenRetry);
    const QString name = std::exchange(m_retryName, QString());
    const QString path = std::exchange(m_retryPath, QString());
    // A discovery in between may have moved the logger in the table, or dropped it.
    const int index = m_table.IndexOf(name);
    if (index < 0) {
        if (m_hooks.showMessage)
            m_hooks.showMessage(OpenFailureMessage(path, ENODEV));
        return;
    }
    m_table.SetSelected(index);
    Changed();
    // m_retriesLeft still holds the count stored by the refused try; TryOpen stores a lower one if
    // it has to retry again.
    TryOpen(m_retriesLeft);
}

void InstrumentDiscovery::CancelRetry() {
    m_timers.StopTimer(ids::discovery::kTimerOpenRetry);
    m_retryName.clear();
    m_retryPath.clear();
    m_retriesLeft = 0;
}

bool InstrumentDiscovery::RetryPending() const {
    return m_timers.IsTimerRunning(ids::discovery::kTimerOpenRetry);
}

bool InstrumentDiscovery::ChooseInstrument(int index) {
    // When a logger is open, the active index is first pointed back at it, so choosing the entry
    // that is already open does nothing.
    if (!m_table.OpenName().isEmpty())
        m_table.SetActiveIndex(m_table.OpenIndex());
    if (!m_table.IsValidIndex(index) || index == m_table.ActiveIndex())
        return false;
    m_table.SetSelected(index);
    Changed();
    return OpenInstrument();
}

void InstrumentDiscovery::OnDeviceArrival() {
    // An arrival opens the window in which refused opens are retried, and schedules a discovery
    // after kArrivalDiscoveryDelayMs.
    m_timers.StartTimer(ids::discovery::kTimerArrivalWindow, ids::discovery::kArrivalWindowMs);
    m_timers.StartTimer(ids::discovery::kTimerDiscovery, ids::discovery::kArrivalDiscoveryDelayMs);
}

void InstrumentDiscovery::OnDeviceRemoval() {
    if (m_hooks.deviceRemoved)
        m_hooks.deviceRemoved();
    m_timers.StartTimer(ids::discovery::kTimerDiscovery, ids::discovery::kRemovalDiscoveryDelayMs);
}

bool InstrumentDiscovery::OnTimer(int id) {
    switch (id) {
    case ids::discovery::kTimerReopen:
        // The reopen and discovery timers fire only once: each stops itself before doing its work.
        m_timers.StopTimer(id);
        OpenInstrument();
        return true;
    case ids::discovery::kTimerDiscovery:
        m_timers.StopTimer(id);
        DiscoverInstruments();
        return true;
    case ids::discovery::kTimerOpenRetry:
        RetryOpen();
        return true;
    // The end of the window only stops its timer, because OpenInstrument checks whether that timer
    // is running.
    case ids::discovery::kTimerArrivalWindow:
        m_timers.StopTimer(id);
        return true;
    default:
        return false;
    }
}

void InstrumentDiscovery::Changed() {
    if (m_hooks.tableChanged)
        m_hooks.tableChanged();
}

} // namespace qdl
