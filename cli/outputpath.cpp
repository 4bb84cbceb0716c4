/*
 * Resolves and checks -o paths against the file system. NamesFolder decides whether a path is a
 * folder target, OutputIn and MissingFolderError build on that, and SameFile compares real files
 * by device and inode.
 */
#include "outputpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace qdl::cli {

bool NamesFolder(const QString& given) {
    return given.endsWith(u'/') || QFileInfo(given).isDir();
}

QString OutputIn(const QString& given, const QString& defaultName) {
    if (!NamesFolder(given))
        return given;
    return QDir(given).filePath(defaultName);
}

std::optional<QString> MissingFolderError(const QString& given) {
    // For "out/a.png" the folder checked is "out"; for a bare "a.png" it is ".".
    const QString folder = NamesFolder(given) ? given : QFileInfo(given).path();
    if (QFileInfo(folder).isDir())
        return std::nullopt;
    return QStringLiteral("the folder %1 does not exist").arg(folder);
}

bool SameFile(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    // stat follows symbolic links; a path that does not exist is no file to overwrite.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // Both stat calls must succeed before device and inode are compared.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace qdl::cli
