// The instrument controller: owns the port link, the timers, the logger session, discovery
// and the device watcher, and tells its owner through signals. The main window, the
// command-line program and the archive's watch only connect to it and call its commands.
#pragma once

#include "comportadapter.h"
#include "devicesettings.h"
#include "instrumentrecord.h"
#include "loggersession.h"
#include "portlink.h"
#include "qttimerhost.h"
#include "sessionhost.h"
#include "settingsack.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace qdl {

class DeviceWatcher;
class InstrumentDiscovery;

class InstrumentController : public QObject, IMessageSink, IDocumentHost {
    Q_OBJECT
public:
    // devices: where loggers are looked for and opened (the user's settings, or the demo's).
    explicit InstrumentController(DeviceSettings devices, QObject* parent = nullptr);
    ~InstrumentController() override;
    InstrumentController(const InstrumentController&) = delete;
    InstrumentController& operator=(const InstrumentController&) = delete;

    const DeviceSettings& Devices() const { return m_devices; }

    // The loggers connected now, as the instrument pane lists them; nullopt when the
    // device tree cannot be read.
    std::optional<std::vector<InstrumentRecord>> FindInstruments() const;
    // devicesChanged on every device arrival and removal, for an owner that keeps its own
    // list (the watch). Not together with StartDiscovery, which follows them itself.
    void WatchDevices();

    // Discovery of the loggers and hot-plug, for the main window's instrument pane. The
    // signals must be connected before: the first scan runs at once.
    void StartDiscovery();
    bool HasDiscovery() const { return m_discovery != nullptr; }
    // Only after StartDiscovery.
    InstrumentDiscovery& Discovery() { return *m_discovery; }
    const InstrumentDiscovery& Discovery() const { return *m_discovery; }

    // Without discovery (the command line): opens the record's device at its model's line
    // speed, fills the record's channels and makes it the session's instrument. Returns 0
    // or the errno of the failure, with OpenError() saying what to do about it. A
    // download that is given up reopens the same record.
    int OpenInstrument(const InstrumentRecord& record);
    QString OpenError() const { return m_openError; }
    // How to get access to a forbidden port on this machine, told with a failed open in
    // place of the general advice; empty: the general advice.
    void SetPermissionHint(QString hint) { m_permissionHint = std::move(hint); }
    // Closes the port OpenInstrument opened, so that another program may have the logger.
    // Ignored while a download runs.
    void CloseInstrument();
    // The record OpenInstrument opened, as the downloads' header answers update it.
    InstrumentRecord& Record() { return m_record; }

    // Double-click or "&Open" of entry index in the instrument pane; ignored while a
    // download runs.
    void ChooseInstrument(int index);
    // "Read Datalogger Data": false (nothing started) while a download runs or when no
    // instrument is open in the pane.
    bool ReadData();
    // A settings frame; false when refused (a download runs, or the port is not open,
    // which is told as a message). The answer comes as settingsAcknowledged.
    bool SendSettings(std::span<const std::uint8_t> frame);
    bool IsDownloading() const { return m_session->IsDownloading(); }
    LoggerSession& Session() { return *m_session; }
    const LoggerSession& Session() const { return *m_session; }

    // Before the owner goes: the watcher stops, the port closes and no timer fires again,
    // so nothing reaches the session or the owner any more.
    void Stop();

signals:
    // The instrument table, the open instrument or the session's state changed: the tree
    // and the commands follow.
    void instrumentsChanged();
    // The download's progress: created at its Started report, gone at Stopped.
    void progress(qdl::DownloadProgress progress);
    // A message for the user (a modal box in the window, a line on the command line).
    void message(const QString& text, qdl::MessageIcon icon);
    // Once per download started, whatever its outcome, after the session is idle again.
    void downloadEnded(const qdl::DownloadResult& result);
    // The logger's answer to a settings frame, after its message.
    void settingsAcknowledged(const qdl::SettingsAck& ack);
    // A serial device came or went (after WatchDevices).
    void devicesChanged();

private:
    // IMessageSink
    void ShowMessage(const QString& text, MessageIcon icon) override;
    // IDocumentHost
    void DownloadEnded(const DownloadResult& result) override;
    void OnTimer(int id);
    bool Reopen();

    DeviceSettings m_devices;
    PortLink m_link;
    ComPortAdapter m_adapter{m_link};
    QtTimerHost m_timers;
    std::unique_ptr<LoggerSession> m_session;
    std::unique_ptr<InstrumentDiscovery> m_discovery;
    std::unique_ptr<DeviceWatcher> m_watcher;
    InstrumentRecord m_record; // the command line's instrument
    QString m_openError;
    QString m_permissionHint;
    bool m_stopped = false;
};

} // namespace qdl
