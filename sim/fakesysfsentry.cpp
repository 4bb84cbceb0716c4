/*
 * Builds and tears down one fake sysfs device tree per emulated port. Create makes the folders,
 * writes the serial, idVendor and idProduct files, and links the port's driver, its tty device and
 * its tty class entry with relative symlinks. The returned entry remembers the class link and the
 * device folder, and Remove, which the destructor also calls, deletes them once.
 */
#include "fakesysfsentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace qdl::sim {
namespace {

// True only when the file opened, with any earlier contents truncated, and every byte was written;
// a short write counts as failure.
bool WriteFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// An existing symlink at the path is replaced, so creating the entry again for the same port
// relinks it; anything else already there makes symlink fail, and the error text then carries the
// strerror message.
bool MakeLink(const QString& target, const QString& at, QString* error) {
    const QByteArray where = QFile::encodeName(at);
    if (QFileInfo(at).isSymLink())
        ::unlink(where.constData());
    if (::symlink(QFile::encodeName(target).constData(), where.constData()) != 0) {
        *error = QStringLiteral("cannot create link %1: %2")
                     .arg(at, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<FakeSysfsEntry> FakeSysfsEntry::Create(const QString& root, int port,
                                                       const QString& usbSerial, QString* error) {
    // A null error pointer is allowed: messages then go to a local that is dropped.
    QString ignored;
    if (!error)
        error = &ignored;
    if (port < 0) {
        *error = QStringLiteral("no port number for the sysfs entry");
        return nullptr;
    }
    // Example: port 3 gives ttyUSB3, the USB folder 1-3, the port folder 1-3/1-3:1.0/ttyUSB3 and
    // the class link class/tty/ttyUSB3.
    const QString n = QString::number(port);
    const QString tty = QStringLiteral("ttyUSB") + n;
    const QString usb = QStringLiteral("1-") + n;
    const QString deviceDir = root + QStringLiteral("/devices/qdl/usb1/") + usb;
    const QString portDir = deviceDir + u'/' + usb + QStringLiteral(":1.0/") + tty;
    const QString classDir = portDir + QStringLiteral("/tty/") + tty;
    const QString classLink = root + QStringLiteral("/class/tty/") + tty;
    QDir dir;
    if (!dir.mkpath(root + QStringLiteral("/bus/usb-serial/drivers/cp210x")) ||
        !dir.mkpath(classDir) || !dir.mkpath(root + QStringLiteral("/class/tty"))) {
        *error = QStringLiteral("cannot create the sysfs folders under %1").arg(root);
        return nullptr;
    }
    // The entry is created before the attribute files are written. If a write or link below fails,
    // returning nullptr destroys it, and Remove then deletes the partial device folder and any
    // class link already made.
    std::unique_ptr<FakeSysfsEntry> entry(new FakeSysfsEntry(classLink, deviceDir));
    if (!WriteFile(deviceDir + QStringLiteral("/serial"), usbSerial.toUtf8() + '\n') ||
        !WriteFile(deviceDir + QStringLiteral("/idVendor"), "10c4\n") ||
        !WriteFile(deviceDir + QStringLiteral("/idProduct"), "ea60\n")) {
        *error = QStringLiteral("cannot write the sysfs attributes under %1").arg(deviceDir);
        return nullptr;
    }
    // Each relative target climbs from the link's own folder. The driver link sits six levels
    // under root (devices/qdl/usb1/1-n/1-n:1.0/ttyUSBn), the device link goes two levels up to the
    // port folder, and the class link goes from class/tty back into devices.
    if (!MakeLink(QStringLiteral("../../../../../../bus/usb-serial/drivers/cp210x"),
                  portDir + QStringLiteral("/driver"), error) ||
        !MakeLink(QStringLiteral("../.."), classDir + QStringLiteral("/device"), error) ||
        !MakeLink(QStringLiteral("../../devices/qdl/usb1/") + usb + u'/' + usb +
                      QStringLiteral(":1.0/") + tty + QStringLiteral("/tty/") + tty,
                  classLink, error))
        return nullptr;
    return entry;
}

FakeSysfsEntry::~FakeSysfsEntry() {
    Remove();
}

void FakeSysfsEntry::Remove() {
    // The flag lets an explicit Remove followed by destruction do the work only once.
    if (m_removed)
        return;
    m_removed = true;
    // Only a symlink is unlinked at that path. The device folder is then removed with everything
    // beneath it, including the driver and device links.
    if (QFileInfo(m_classLink).isSymLink())
        ::unlink(QFile::encodeName(m_classLink).constData());
    QDir(m_deviceDir).removeRecursively();
}

} // namespace qdl::sim
