#include "demologgers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qdl::sim {
namespace {

// About a day's recording at a typical interval for each kind of logger.
LoggerConfig DemoConfig(const ModelInfo& model, int index, const DemoOptions& options) {
    LoggerConfig c;
    c.modelCode = QString::fromLatin1(model.code);
    c.serialNumber = QStringLiteral("%1").arg(index + 1, 5, 10, QLatin1Char('0'));
    c.seed = options.seed + static_cast<std::uint32_t>(index);
    switch (model.encoding) {
    case SampleEncoding::K63:
        c.interval = 60;
        c.sampleCount = 1440;
        c.alarmEnabled[0][1] = true;
        c.alarmLimit[0] = {400, 1000};
        break;
    case SampleEncoding::Photoprobe:
        c.interval = 120;
        c.sampleCount = 720;
        break;
    case SampleEncoding::QX:
        c.interval = 60;
        c.sampleCount = 1440;
        c.alarmEnabled[1] = {true, true};
        c.alarmLimit[1] = {0, 8};
        // TK2 unplugged for an hour in the afternoon: the readings show "----" and stay
        // out of the statistics.
        c.unplugged = {1, 420, 60};
        break;
    case SampleEncoding::B:
        c.interval = 300;
        c.sampleCount = 288;
        c.alarmEnabled[0] = {true, true};
        c.alarmLimit[0] = {2, 8};
        break;
    case SampleEncoding::Segmented:
        c.interval = 10;
        c.sampleCount = 2000;
        c.segments = 3;
        break;
    }
    if (options.sampleCount)
        c.sampleCount = options.sampleCount;
    return c;
}

// The folder goes where files live in memory when there is such a place (the user's
// runtime folder, else /dev/shm): its hundred-odd files and links are then made and removed
// without the disk. Else, or when that place refuses, the temporary folder.
QTemporaryDir MakeDemoFolder() {
    // Named after the program, as a temporary folder of its own would be.
    const QString program = QCoreApplication::applicationName();
    const QString name = u'/' + (program.isEmpty() ? QStringLiteral("datalogger-demo") : program) +
                         QStringLiteral("-XXXXXX");
    for (const QString& parent :
         {qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/dev/shm")}) {
        const QFileInfo info(parent);
        if (parent.isEmpty() || !info.isAbsolute() || !info.isDir() || !info.isWritable())
            continue;
        QTemporaryDir dir(parent + name);
        if (dir.isValid())
            return dir;
    }
    return QTemporaryDir(QDir::tempPath() + name);
}

} // namespace

DemoLoggers::DemoLoggers(DemoOptions options) : m_dir(MakeDemoFolder()), m_options(options) {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder: %1").arg(m_dir.errorString());
        return;
    }
    // The folder holds the port links: nobody else may put anything there.
    QFile::setPermissions(m_dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(m_dir.path()).mkpath(QStringLiteral("dev"));
    QDir(m_dir.path()).mkpath(QStringLiteral("sysfs/class/tty"));

    int index = 0;
    for (const ModelInfo& model : AllModels()) {
        Logger l;
        LoggerConfig config = DemoConfig(model, index, m_options);
        l.modelCode = config.modelCode;
        l.serialNumber = config.serialNumber;
        l.idle = std::make_unique<LoggerEmulator>(std::move(config));
        l.idle->Faults().SetPacing(m_options.pacing);
        m_loggers.push_back(std::move(l));
        ++index;
    }
    for (int i = 0; i < Count(); ++i)
        if (!Plug(i))
            return;
}

DemoLoggers::~DemoLoggers() {
    // The serving threads end side by side, not one after the other.
    for (Logger& l : m_loggers)
        if (l.runner)
            l.runner->RequestStop();
    for (int i = 0; i < Count(); ++i)
        Unplug(i);
}

int DemoLoggers::IndexOf(const QString& modelCode) const {
    for (int i = 0; i < Count(); ++i)
        if (m_loggers[static_cast<std::size_t>(i)].modelCode == modelCode)
            return i;
    return -1;
}

QString DemoLoggers::ModelCode(int i) const {
    return i >= 0 && i < Count() ? m_loggers[static_cast<std::size_t>(i)].modelCode : QString();
}

QString DemoLoggers::SerialNumber(int i) const {
    return i >= 0 && i < Count() ? m_loggers[static_cast<std::size_t>(i)].serialNumber : QString();
}

int DemoLoggers::PortNumber(int i) const {
    return i;
}

QString DemoLoggers::PortPath(int i) const {
    QString path = PortPattern();
    return path.replace(QStringLiteral("%d"), QString::number(i));
}

QString DemoLoggers::SysfsRoot() const {
    return m_dir.path() + QStringLiteral("/sysfs");
}

QString DemoLoggers::PortPattern() const {
    return m_dir.path() + QStringLiteral("/dev/ttyUSB%d");
}

bool DemoLoggers::IsPlugged(int i) const {
    return i >= 0 && i < Count() && m_loggers[static_cast<std::size_t>(i)].runner;
}

bool DemoLoggers::Plug(int i) {
    if (i < 0 || i >= Count() || !m_dir.isValid())
        return false;
    Logger& l = m_loggers[static_cast<std::size_t>(i)];
    if (l.runner)
        return true;
    PtyRunnerOptions o;
    o.linkPath = PortPath(i);
    o.sysfsRoot = SysfsRoot();
    o.portNumber = PortNumber(i);
    auto runner = std::make_unique<PtyRunner>(std::move(l.idle), std::move(o));
    if (!runner->Start(&m_error)) {
        l.idle = runner->Unplug();
        return false;
    }
    l.runner = std::move(runner);
    return true;
}

void DemoLoggers::Unplug(int i) {
    if (i < 0 || i >= Count())
        return;
    Logger& l = m_loggers[static_cast<std::size_t>(i)];
    if (!l.runner)
        return;
    l.idle = l.runner->Unplug();
    l.runner.reset();
}

PtyRunner* DemoLoggers::Runner(int i) {
    return IsPlugged(i) ? m_loggers[static_cast<std::size_t>(i)].runner.get() : nullptr;
}

} // namespace qdl::sim
