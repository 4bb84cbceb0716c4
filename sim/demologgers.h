// The demo set: one emulated logger of each of the seven models on pseudo-terminals,
// with fake sysfs entries and port links in a private temporary folder (in memory where
// the system offers it); Devices() is where a program looks for them. Loggers can be
// plugged and unplugged at run time; everything is removed on destruction.
#pragma once

#include "devicesettings.h"
#include "ptyrunner.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace qdl::sim {

struct DemoOptions {
    bool pacing = false;           // answers at the models' line speeds
    std::uint32_t seed = 1;        // logger i uses seed + i
    std::uint32_t sampleCount = 0; // 0: a per-model default of about a day's recording
};

class DemoLoggers {
public:
    explicit DemoLoggers(DemoOptions options = {});
    ~DemoLoggers();
    DemoLoggers(const DemoLoggers&) = delete;
    DemoLoggers& operator=(const DemoLoggers&) = delete;

    bool IsValid() const { return m_error.isEmpty(); }
    QString ErrorText() const { return m_error; }

    int Count() const { return static_cast<int>(m_loggers.size()); }
    // Index of the logger of a model code, -1 when none.
    int IndexOf(const QString& modelCode) const;
    QString ModelCode(int i) const;
    QString SerialNumber(int i) const;
    int PortNumber(int i) const; // n of ttyUSBn: the index
    QString PortPath(int i) const;

    bool IsPlugged(int i) const;
    // Plugs the logger back in with the memory and settings it had; false with ErrorText.
    bool Plug(int i);
    void Unplug(int i);
    // The logger's runner while plugged, else nullptr.
    PtyRunner* Runner(int i);

    QString SysfsRoot() const;
    QString PortPattern() const;
    // The fake tree and the port links, for the discovery and the ports of a program
    // that shows these loggers instead of the machine's.
    DeviceSettings Devices() const { return {SysfsRoot(), PortPattern()}; }

private:
    struct Logger {
        std::unique_ptr<LoggerEmulator> idle; // while unplugged
        std::unique_ptr<PtyRunner> runner;    // while plugged
        QString modelCode;
        QString serialNumber;
    };

    QTemporaryDir m_dir;
    DemoOptions m_options;
    std::vector<Logger> m_loggers;
    QString m_error;
};

} // namespace qdl::sim
