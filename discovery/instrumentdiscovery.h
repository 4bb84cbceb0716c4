// Discovery, opening and hot-plug of the loggers: what the main window (or the CLI) runs
// for the instrument pane. Timers go through the host's ITimerHost; the host forwards
// each timer tick to OnTimer.
#pragma once

#include "devicesettings.h"
#include "instrumentport.h"
#include "instrumenttable.h"
#include "timerhost.h"

#include <QString>
#include <functional>

namespace qdl {

class DeviceWatcher;

struct DiscoveryHooks {
    // A message with the information icon.
    std::function<void(const QString& text)> showMessage;
    // After every successful opening: the exchange starts afresh for the new instrument
    // (receive path registered with the port, chunk size and expected length 4, a status
    // or header answer awaited).
    std::function<void()> resetExchange;
    // A device was removed: repeats disarmed, the repeat timer stopped and a running
    // download ended.
    std::function<void()> deviceRemoved;
    // The entries, the selection or the open icon changed: redraw the tree, and give the
    // session the selected record again (a rebuilt table moves the records).
    std::function<void()> tableChanged;
};

class InstrumentDiscovery {
public:
    InstrumentDiscovery(ITimerHost& timers, IInstrumentPort& port, DiscoveryHooks hooks,
                        DeviceSettings devices);

    // Subscribes the watcher to device events, then runs the first discovery, so that a
    // logger plugged in during the scan is not missed.
    void StartWatching(DeviceWatcher& watcher);

    // Rebuilds the table from sysfs; when the open instrument is still there, it is
    // reopened 200 ms later.
    void DiscoverInstruments();
    // Opens the selected instrument. True when it is open now; false when it failed (the
    // message has been shown) or when a refused open right after an arrival is being
    // tried again (the message, or the open icon, follows).
    bool OpenInstrument();
    // A double-click on entry index (or "&Open" of its context menu). Nothing happens for
    // the entry that is already open. The caller ignores it while a download runs.
    bool ChooseInstrument(int index);

    void OnDeviceArrival();
    void OnDeviceRemoval();
    // Timer ticks; false for ids that are not discovery's.
    bool OnTimer(int id);

    const InstrumentTable& Table() const { return m_table; }
    InstrumentTable& Table() { return m_table; }
    const DeviceSettings& Devices() const { return m_devices; }
    bool RetryPending() const;

private:
    bool TryOpen(int retriesLeft);
    void RetryOpen();
    void CancelRetry();
    void Changed();

    ITimerHost& m_timers;
    IInstrumentPort& m_port;
    DiscoveryHooks m_hooks;
    DeviceSettings m_devices;
    InstrumentTable m_table;
    // The refused open being tried again.
    QString m_retryName;
    QString m_retryPath;
    int m_retriesLeft = 0;
};

} // namespace qdl
