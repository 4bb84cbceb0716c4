// Files named by the system's bytes, for tests of names that are not valid text and of
// symbolic links: read, write, list and tell a link, all without a QString in between.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qdl::testing {

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadBytes(const QByteArray& path) {
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

inline bool PutBytes(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0640);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
    ::close(fd);
    return ok;
}

inline bool IsLink(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Every entry of a folder by its bytes, hidden ones too, sorted.
inline std::vector<QByteArray> Entries(const QByteArray& folder) {
    std::vector<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes what a folder holds, by its bytes (QDir cannot remove a name that is not valid
// text); links are removed, never followed.
inline void RemoveEntries(const QByteArray& folder) {
    for (const QByteArray& name : Entries(folder)) {
        const QByteArray path = folder + '/' + name;
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            RemoveEntries(path);
            ::rmdir(path.constData());
        } else {
            ::unlink(path.constData());
        }
    }
}

// Empties the folder by its bytes when the scope ends, before a QTemporaryDir removes it.
struct EmptiedOnExit {
    QByteArray folder;
    ~EmptiedOnExit() { RemoveEntries(folder); }
};

// A folder no one may make files in: permissions stop a user, sysfs stops root too.
inline QByteArray UnwritableFolder(const QByteArray& scratch) {
    if (::geteuid() == 0)
        return "/sys";
    const QByteArray folder = scratch + "/locked";
    ::mkdir(folder.constData(), 0555);
    return folder;
}

} // namespace qdl::testing
