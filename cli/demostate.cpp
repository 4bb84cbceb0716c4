#include "demostate.h"

#include "demologgers.h"
#include "rememberedsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace qdl::cli {

namespace {

constexpr char kFileName[] = "datalogger-cli-demo.json";
// Far beyond any state of seven loggers; a larger file is not ours.
constexpr qint64 kMaxFileBytes = 64 * 1024;

QJsonObject ReadState() {
    QFile file(DemoStatePath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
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
    QSaveFile file(DemoStatePath());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(state).toJson());
        file.commit();
    }
}

} // namespace qdl::cli
