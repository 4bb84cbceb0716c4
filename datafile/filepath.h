// A file's name as the system's bytes and as the text messages show it. A name that is
// not valid in the locale's encoding keeps its bytes: a QString alone would turn them into
// replacement characters and name another file.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>

namespace qdl {

struct FilePath {
    // A name that is valid text: its bytes are the encoded text.
    FilePath(const QString& path) : native(QFile::encodeName(path)), shown(path) {} // NOLINT
    FilePath(QByteArray nativePath, QString shownPath)
        : native(std::move(nativePath)), shown(std::move(shownPath)) {}

    // The same name with text appended to both forms (a suffix such as ".csv").
    FilePath operator+(const QString& suffix) const {
        return {native + QFile::encodeName(suffix), shown + suffix};
    }

    QByteArray native;
    QString shown;
};

} // namespace qdl
