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
    // Moves path to the front (once), drops what falls beyond four, and stores the list.
    void Add(const QString& path);

private:
    void Store() const;

    QString m_settingsPath;
    QStringList m_files;
};

} // namespace qdl
