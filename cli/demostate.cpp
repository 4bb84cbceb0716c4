#include "demostate.h"

#include "atomicfile.h"
#include "demologgers.h"
#include "inputfile.h"
#include "rememberedsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace qdl::cli {

namespace {

constexpr char kFileName[] = "datalogger-cli-demo.json";
// Far beyond any state of seven loggers; a larger file is not ours.
constexpr qint64 kMaxFileBytes = 64 * 1024;

QJsonObject ReadState() {
    // Never a pipe or a device: the demo would hang or read without end.
    const SmallFile file = ReadSmallFile(DemoStatePath(), kMaxFileBytes);
    if (file.status != SmallFile::Status::Read || file.cut)
        return {};
    return QJsonDocument::fromJson(file.bytes).object();
}

} // namespace

QString DemoStatePath() {
    return QFileInfo(RememberedSettingsPath()).dir().filePath(QLatin1StringView(kFileName));
}

void RestoreDemoState(sim::DemoLoggers& demo) {
    const QJsonObject state = ReadState();
    if (state.isEmpty())
        return;
    for (int i = 0; i < demo.Count(); ++i) {
        const QJsonObject entry =
            state.value(demo.ModelCode(i) + u'_' + demo.SerialNumber(i)).toObject();
        const QByteArray frame = QByteArray::fromHex(entry.value("frame").toString().toLatin1());
        sim::PtyRunner* runner = demo.Runner(i);
        if (frame.isEmpty() || !runner)
            continue;
        // The logger takes the frame as it took it from the line; one it refuses changes
        // nothing.
        runner->WithEmulator([&](sim::LoggerEmulator& e) {
            e.Receive({reinterpret_cast<const std::uint8_t*>(frame.constData()),
                       static_cast<std::size_t>(frame.size())});
            if (e.HasPartialFrame())
                e.LineIdle();
            e.SetRecording(entry.value("recording").toBool());
        });
    }
}

void RememberDemoSettings(const QString& instrumentName, std::span<const std::uint8_t> frame,
                          bool recording) {
    QJsonObject state = ReadState();
    const QByteArray bytes(reinterpret_cast<const char*>(frame.data()),
                           static_cast<qsizetype>(frame.size()));
    state.insert(instrumentName, QJsonObject{{"frame", QString::fromLatin1(bytes.toHex())},
                                             {"recording", recording}});
    QDir().mkpath(QFileInfo(DemoStatePath()).path());
    // The demo's state is a convenience: a failed write only forgets it.
    AtomicFile file(DemoStatePath());
    if (file.Open().ok && file.Write(QJsonDocument(state).toJson()).ok)
        (void)file.Commit();
}

} // namespace qdl::cli
