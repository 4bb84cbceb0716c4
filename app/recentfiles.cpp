#include "recentfiles.h"

#include "ids.h"
#include "rememberedsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace qdl {

namespace {
const QString kGroup = QStringLiteral("Recent File List");

QString Key(int i) {
    return QStringLiteral("File%1").arg(i + 1);
}
} // namespace

RecentFiles::RecentFiles(QString settingsPath) : m_settingsPath(std::move(settingsPath)) {
    QSettings settings(m_settingsPath, QSettings::IniFormat);
    settings.beginGroup(kGroup);
    for (int i = 0; i < ids::mainframe::kRecentFileCount; ++i) {
        const QString file = settings.value(Key(i)).toString();
        if (!file.isEmpty() && !m_files.contains(file))
            m_files << file;
    }
}

QString RecentFiles::DefaultSettingsPath() {
    return QFileInfo(RememberedSettingsPath()).dir().filePath(QStringLiteral("Datalogger.ini"));
}

void RecentFiles::Add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_files.removeAll(absolute);
    m_files.prepend(absolute);
    while (m_files.size() > ids::mainframe::kRecentFileCount)
        m_files.removeLast();
    Store();
}

void RecentFiles::Store() const {
    QDir().mkpath(QFileInfo(m_settingsPath).absolutePath());
    QSettings settings(m_settingsPath, QSettings::IniFormat);
    settings.beginGroup(kGroup);
    settings.remove(QString());
    for (int i = 0; i < m_files.size(); ++i)
        settings.setValue(Key(i), m_files[i]);
}

} // namespace qdl
