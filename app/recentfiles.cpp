#include "recentfiles.h"

#include "ids.h"
#include "rememberedsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <sys/stat.h>

namespace qdl {

namespace {
const QString kGroup = QStringLiteral("Recent File List");

QString Key(int i) {
    return QStringLiteral("File%1").arg(i + 1);
}

// Why the settings file must not be opened; empty when it is missing or a small regular
// file. A named pipe would hang the start, a link to a device would be read without end.
QString Unusable(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("it is not a regular file");
    if (st.st_size > RecentFiles::kMaxFileBytes)
        return QStringLiteral("it is larger than %1 bytes").arg(RecentFiles::kMaxFileBytes);
    return {};
}
} // namespace

RecentFiles::RecentFiles(QString settingsPath) : m_settingsPath(std::move(settingsPath)) {
    if (!Unusable(m_settingsPath).isEmpty())
        return;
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

void RecentFiles::Store() {
    m_storeError = Unusable(m_settingsPath);
    if (!m_storeError.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_settingsPath).absolutePath());
    QSettings settings(m_settingsPath, QSettings::IniFormat);
    settings.beginGroup(kGroup);
    settings.remove(QString());
    for (int i = 0; i < m_files.size(); ++i)
        settings.setValue(Key(i), m_files[i]);
    // QSettings replaces the file through a temporary one; a failure leaves it as it was.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        m_storeError = QStringLiteral("cannot be written");
}

} // namespace qdl
