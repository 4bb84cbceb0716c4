// A fake sysfs entry for one CP210x bridge on ttyUSB<n>, in the kernel's shape with
// relative links, so discovery reads it as it reads /sys. Removed on destruction.
#pragma once

#include <QString>
#include <memory>

namespace qdl::sim {

class FakeSysfsEntry {
public:
    // Creates the entry under root for port n with the USB serial string (model code,
    // "_", serial number). nullptr and an error text when it cannot.
    static std::unique_ptr<FakeSysfsEntry> Create(const QString& root, int port,
                                                  const QString& usbSerial, QString* error);
    ~FakeSysfsEntry();
    FakeSysfsEntry(const FakeSysfsEntry&) = delete;
    FakeSysfsEntry& operator=(const FakeSysfsEntry&) = delete;

    // As an unplug does: the tty class link first, then the device folder.
    void Remove();
    QString ClassLinkPath() const { return m_classLink; }

private:
    FakeSysfsEntry(QString classLink, QString deviceDir)
        : m_classLink(std::move(classLink)), m_deviceDir(std::move(deviceDir)) {}
    QString m_classLink;
    QString m_deviceDir;
    bool m_removed = false;
};

} // namespace qdl::sim
