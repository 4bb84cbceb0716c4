/*
 * Wires one logger session to its port link, timers and device discovery, and turns their
 * callbacks into signals for the owner. Port data and hang-ups go straight into the session. A
 * timer id goes first to the session and only then to discovery. Discovery's hooks keep the
 * session's instrument in step with the table's selected entry. Without discovery, OpenInstrument
 * sets m_record, which Reopen opens again after a download is given up. Stop must run before the
 * members go, and the destructor calls it.
 */
#include "instrumentcontroller.h"

#include "devicewatcher.h"
#include "instrumentdiscovery.h"
#include "instrumentopener.h"
#include "openfailure.h"
#include "sysfsscan.h"

namespace qdl {

InstrumentController::InstrumentController(DeviceSettings devices, QObject* parent)
    : QObject(parent), m_devices(std::move(devices)), m_timers([this](int id) { OnTimer(id); }) {
    // The session is built before the receiver and hang-up callbacks are set, because both
    // dereference m_session, as the timer handler's OnTimer does.
    m_session = std::make_unique<LoggerSession>(
        SessionHost{m_link, m_timers, *this, [this](DownloadProgress p) { emit progress(p); },
                    *this, [this] { return Reopen(); },
                    [this](const SettingsAck& ack) { emit settingsAcknowledged(ack); }});
    // Chunks arrive on the event-loop thread, where the session runs.
    m_link.SetReceiver(
        [this](std::span<const std::uint8_t> chunk) { m_session->OnReceive(chunk); });
    // A hang-up of the line is news of an unplugged logger, as the device watcher's is.
    m_link.SetHangUp([this] {
        m_session->OnDeviceRemoval();
        emit instrumentsChanged();
    });
}

InstrumentController::~InstrumentController() {
    Stop();
}

void InstrumentController::Stop() {
    if (m_stopped)
        return;
    // Set first, so a second Stop (such as the destructor's after the owner's) returns at once and
    // WatchDevices refuses to start.
    m_stopped = true;
    // No reader callback or timer may reach the session once it starts going.
    if (m_watcher)
        m_watcher->Stop();
    m_link.Close();
    // An empty handler cuts the timers off from OnTimer, and so from the session.
    m_timers.SetHandler({});
}

std::optional<std::vector<InstrumentRecord>> InstrumentController::FindInstruments() const {
    return ScanInstruments(m_devices);
}

void InstrumentController::WatchDevices() {
    if (m_stopped)
        return;
    // Replaces any earlier watcher. Arrivals and removals both just emit devicesChanged.
    m_watcher = std::make_unique<DeviceWatcher>();
    m_watcher->Start(
        m_devices.sysfsRoot, [this] { emit devicesChanged(); }, [this] { emit devicesChanged(); });
}

void InstrumentController::StartDiscovery() {
    DiscoveryHooks hooks;
    hooks.showMessage = [this](const QString& text) {
        emit message(text, MessageIcon::Information);
    };
    hooks.resetExchange = [this] {
        m_session->SetInstrument(m_discovery->Table().SelectedRecord());
        m_session->OnInstrumentOpened();
        emit instrumentsChanged();
    };
    hooks.deviceRemoved = [this] {
        m_session->OnDeviceRemoval();
        emit instrumentsChanged();
    };
    hooks.tableChanged = [this] {
        m_session->SetInstrument(m_discovery->Table().SelectedRecord());
        emit instrumentsChanged();
    };
    m_discovery =
        std::make_unique<InstrumentDiscovery>(m_timers, m_adapter, std::move(hooks), m_devices);
    m_watcher = std::make_unique<DeviceWatcher>();
    m_discovery->StartWatching(*m_watcher);
}

int InstrumentController::OpenInstrument(const InstrumentRecord& record) {
    // Stored before the open, so the failure message and a later Reopen use this record even when
    // opening fails.
    m_record = record;
    m_openError.clear();
    const int error = OpenInstrumentPort(m_adapter, m_record);
    if (error != 0) {
        // m_openError was cleared above, so it is set only on failure and stays empty after a
        // success.
        m_openError = OpenFailureMessage(DevicePathOf(m_record), error, m_permissionHint);
        return error;
    }
    m_session->SetInstrument(&m_record);
    m_session->OnInstrumentOpened();
    return 0;
}

void InstrumentController::CloseInstrument() {
    // During a download the port stays open and the call does nothing.
    if (!m_session->IsDownloading())
        m_link.Close();
}

bool InstrumentController::Reopen() {
    if (m_discovery)
        return m_discovery->OpenInstrument();
    // A copy is passed because OpenInstrument assigns its argument to m_record.
    return OpenInstrument(InstrumentRecord(m_record)) == 0;
}

void InstrumentController::ChooseInstrument(int index) {
    if (!m_discovery || m_session->IsDownloading())
        return;
    m_discovery->ChooseInstrument(index);
    emit instrumentsChanged();
}

bool InstrumentController::ReadData() {
    if (m_session->IsDownloading())
        return false;
    // With discovery, a read needs an instrument open in the pane; without discovery, the session
    // reads whatever OpenInstrument opened.
    if (m_discovery && m_discovery->Table().OpenName().isEmpty())
        return false;
    m_session->OnReadData();
    emit instrumentsChanged();
    return true;
}

bool InstrumentController::SendSettings(std::span<const std::uint8_t> frame) {
    return m_session->SendSettings(frame);
}

void InstrumentController::OnTimer(int id) {
    // The session claims its own timer ids, and discovery sees only the ids it returned false for.
    // instrumentsChanged follows every tick either way.
    if (!m_session->OnTimer(id) && m_discovery)
        m_discovery->OnTimer(id);
    emit instrumentsChanged();
}

void InstrumentController::ShowMessage(const QString& text, MessageIcon icon) {
    emit message(text, icon);
}

void InstrumentController::DownloadEnded(const DownloadResult& result) {
    emit downloadEnded(result);
}

} // namespace qdl
