// A file's bytes, empty when it cannot be read, for tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qdl::testing {

inline QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace qdl::testing
