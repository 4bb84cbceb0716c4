// A sysfs tree of the kernel's shape in a temporary folder: ttyUSB ports behind USB
// bridges, plugged and unplugged the way the emulator does it.
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <fstream>
#include <string>

namespace qdl::testing {

class FakeSysfs {
public:
    explicit FakeSysfs(const QString& root) : m_root(root.toStdString()) {
        std::filesystem::create_directories(m_root / "class" / "tty");
    }

    // A bridge with USB serial string `serial` (written as given, plus "\n" unless told
    // otherwise) on ttyUSB<n>, driven by `driver`.
    void Plug(int n, const QByteArray& serial, const std::string& driver = "cp210x",
              bool newline = true) {
        namespace fs = std::filesystem;
        fs::create_directories(m_root / "bus" / "usb-serial" / "drivers" / driver);
        const fs::path usb = UsbDir(n);
        const std::string tty = "ttyUSB" + std::to_string(n);
        const fs::path port = usb / (Usb(n) + ":1.0") / tty;
        fs::create_directories(port / "tty" / tty);
        Write(usb / "serial", newline ? serial + '\n' : serial);
        Write(usb / "idVendor", "10c4\n");
        Write(usb / "idProduct", "ea60\n");
        fs::create_directory_symlink("../../../../../../bus/usb-serial/drivers/" + driver,
                                     port / "driver");
        fs::create_directory_symlink("../..", port / "tty" / tty / "device");
        fs::create_directory_symlink("../../devices/qdl/usb1/" + Usb(n) + "/" + Usb(n) + ":1.0/" +
                                         tty + "/tty/" + tty,
                                     m_root / "class" / "tty" / tty);
    }

    // Unplugging removes the class entry first, then the device folder.
    void Unplug(int n) {
        std::filesystem::remove(m_root / "class" / "tty" / ("ttyUSB" + std::to_string(n)));
        std::filesystem::remove_all(UsbDir(n));
    }

    std::filesystem::path UsbDir(int n) const {
        return m_root / "devices" / "qdl" / "usb1" / Usb(n);
    }
    const std::filesystem::path& Root() const { return m_root; }

    static void Write(const std::filesystem::path& file, const QByteArray& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.constData(), bytes.size());
    }

private:
    static std::string Usb(int n) { return "1-" + std::to_string(n); }
    std::filesystem::path m_root;
};

} // namespace qdl::testing
