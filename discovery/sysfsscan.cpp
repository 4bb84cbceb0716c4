#include "sysfsscan.h"

#include "instrumentid.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qdl {
namespace {

namespace fs = std::filesystem;

// A USB string descriptor holds at most 126 UTF-16 units; anything longer than this is
// not a serial string we could have been given by a bridge.
constexpr qsizetype kMaxSerialBytes = 256;

fs::path ToPath(const QString& s) {
    return fs::path(QFile::encodeName(s).toStdString());
}

// n of "ttyUSB<n>" in canonical form (no sign, no leading zeros); -1 otherwise.
int PortNumberOf(const std::string& name) {
    static const std::string prefix = "ttyUSB";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 3 || (digits.size() > 1 && digits[0] == '0'))
        return -1;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Reads a small regular file whole. Opening non-blocking and insisting on a regular file
// keeps a FIFO or device node planted in a tree from stalling the scan.
std::optional<QByteArray> ReadSmallFile(const fs::path& path, qsizetype limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    QByteArray data(limit + 1, '\0');
    qsizetype got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, static_cast<size_t>(data.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    if (got > limit)
        return std::nullopt;
    data.truncate(got);
    return data;
}

// The bridge's serial string, or nullopt when it is not something a logger reports.
std::optional<QString> ReadSerialString(const fs::path& path) {
    auto raw = ReadSmallFile(path, kMaxSerialBytes);
    if (!raw)
        return std::nullopt;
    if (raw->endsWith('\n'))
        raw->chop(1);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(*raw);
    if (decoder.hasError())
        return std::nullopt;
    // Control characters would end up in tree texts, messages and saved instrument names.
    for (QChar c : text)
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    return text;
}

std::optional<Cp210xPort> ReadPort(const fs::path& classEntry, int portNumber) {
    std::error_code ec;
    const fs::path device = fs::canonical(classEntry / "device", ec);
    if (ec)
        return std::nullopt;
    const fs::path driver = fs::canonical(device / "driver", ec);
    if (ec || driver.filename() != "cp210x")
        return std::nullopt;
    // The port device sits in the interface folder, which sits in the USB device folder.
    auto serial = ReadSerialString(device.parent_path().parent_path() / "serial");
    if (!serial)
        return std::nullopt;
    return Cp210xPort{portNumber, *serial};
}

} // namespace

std::optional<std::vector<Cp210xPort>> ScanCp210xPorts(const QString& sysfsRoot) {
    const fs::path classDir = ToPath(sysfsRoot) / "class" / "tty";
    std::error_code ec;
    fs::directory_iterator it(classDir, ec);
    if (ec)
        return std::nullopt;
    std::vector<Cp210xPort> ports;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const int n = PortNumberOf(it->path().filename().string());
        // The table keeps the port number in 8 bits; a larger one would name another port.
        if (n < 0 || n > 255)
            continue;
        if (auto port = ReadPort(it->path(), n))
            ports.push_back(std::move(*port));
    }
    if (ec)
        return std::nullopt;
    std::sort(ports.begin(), ports.end(),
              [](const Cp210xPort& a, const Cp210xPort& b) { return a.portNumber < b.portNumber; });
    return ports;
}

std::optional<std::vector<InstrumentRecord>> ScanInstruments(const DeviceSettings& devices) {
    auto ports = ScanCp210xPorts(devices.sysfsRoot);
    if (!ports)
        return std::nullopt;
    std::vector<InstrumentRecord> table;
    for (const auto& port : *ports) {
        if (static_cast<int>(table.size()) == kMaxInstruments)
            break;
        auto id = InstrumentId::Parse(port.instanceText);
        if (!id.Model())
            continue;
        InstrumentRecord r;
        r.modelCode = std::move(*id.model);
        r.serialNumber = std::move(id.serial);
        r.comPort = static_cast<std::uint8_t>(port.portNumber);
        r.devicePath = devices.DevicePath(port.portNumber);
        table.push_back(std::move(r));
    }
    return table;
}

} // namespace qdl
