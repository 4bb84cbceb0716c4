// A small private-profile (INI) reader and writer with the rules programs written against
// the platform's profile functions rely on: section and key names match without regard to
// case, the first matching key wins, a missing file, section or key gives the caller's
// default, an integer is read from the leading part of its value, and writing a key
// replaces its first occurrence in place and keeps every other line as it was.
#pragma once

#include "datafile.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace qdl {

struct IniEntry {
    QString section;
    QString key;
    QString value;
};

// The lines of one INI file, held as read so that writing keeps what it does not touch.
class IniDocument {
public:
    static IniDocument Parse(const QByteArray& content);
    QByteArray Serialize() const;

    // The value of the first matching key, blanks around it removed (and one pair of
    // surrounding quotes); nullopt when the section or key is missing.
    std::optional<QString> Value(QStringView section, QStringView key) const;
    // A missing key or an empty value gives def; the text is cut to maxChars.
    QString ReadString(QStringView section, QStringView key, const QString& def,
                       int maxChars = kMaxStringChars) const;
    // A missing key or an empty value gives def; a value that does not start with a
    // number reads as 0.
    int ReadInt(QStringView section, QStringView key, int def) const;

    // Replaces the value of the first matching key, else adds the key at the end of the
    // first matching section, else adds the section at the end. Line breaks in the value
    // end it, so a value can never add lines of its own.
    void Set(QStringView section, QStringView key, QStringView value);

    static constexpr int kMaxStringChars = 260;

private:
    struct Line {
        QByteArray raw; // without its line feed
        QString name;   // the section name of a header, the key of a key line
        enum Kind { Other, Section, Key } kind = Other;
    };
    static Line ParseLine(QByteArray raw);
    // Index of the first matching key line, or -1.
    qsizetype FindKey(QStringView section, QStringView key) const;

    std::vector<Line> m_lines;
    bool m_finalNewline = true;
};

// The integer at the start of a profile value: leading blanks, an optional sign, then
// decimal digits (or hexadecimal after "0x") up to the first other character; no digits
// give 0 and values beyond the int range saturate.
int ParseProfileInt(QStringView value);

// One INI file on disk.
class IniFile {
public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}
    const QString& Path() const { return m_path; }

    // The file's lines; an empty document when it is missing or cannot be read, or is
    // not a regular file (a pipe or a device is never opened for reading).
    IniDocument Read() const;
    // Sets every entry, in order, and replaces the file in one step (a temporary file
    // flushed, synced and renamed over it), creating the file and its folder on the first
    // write. On failure the message says why and the file is left as it was.
    FileResult Write(const std::vector<IniEntry>& entries) const;

    // Files larger than this are read only up to it and never rewritten.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

private:
    QString m_path;
};

} // namespace qdl
