// The recent-file list: four entries, newest first, kept in the program's settings file
// beside the remembered-settings file.
#pragma once

#include <QString>
#include <QStringList>

namespace qdl {

class RecentFiles {
public:
    // settingsPath: the INI file that holds the list.
    explicit RecentFiles(QString settingsPath);

    // The settings file beside the remembered-settings file.
    static QString DefaultSettingsPath();

    const QStringList& Files() const { return m_files; }
    const QString& SettingsPath() const { return m_settingsPath; }
    // Moves path to the front (once), drops what falls beyond four, and stores the list.
    void Add(const QString& path);
    // Why the list could not be stored the last time; empty when it was.
    const QString& StoreError() const { return m_storeError; }

    // Larger files are not ours: neither read nor replaced.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

private:
    void Store();

    QString m_settingsPath;
    QStringList m_files;
    QString m_storeError;
};

} // namespace qdl
