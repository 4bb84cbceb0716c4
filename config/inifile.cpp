/*
 * Holds an INI file as raw lines, each classified as a section header, a key line or other.
 * Lookups scan the lines with case-insensitive names, and edits replace or insert single lines, so
 * Serialize gives back untouched lines byte for byte. IniFile reads at most kMaxFileBytes. It
 * writes by reading the current file, applying every entry and replacing the file atomically.
 */
#include "inifile.h"

#include "atomicfile.h"
#include "inputfile.h"
#include "writefailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>

namespace qdl {
namespace {

// A line feed is not a blank because lines are already split on it; a carriage return is a blank,
// so CRLF lines trim cleanly.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QStringView TrimBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s[b].unicode()))
        ++b;
    while (e > b && IsBlank(s[e - 1].unicode()))
        --e;
    return s.sliced(b, e - b);
}

bool SameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Letters are decoded for every base and then rejected by the d < base test, so in base 10 "a"
// gives -1.
int DigitValue(char16_t c, int base) {
    int d = -1;
    if (c >= u'0' && c <= u'9')
        d = c - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
    return d < base ? d : -1;
}

} // namespace

// For example, "  -0x1Fz" reads as -31, " 12abc" as 12, and "0xg" as 0, because without a hex
// digit after the x only the leading "0" is decimal.
int ParseProfileInt(QStringView value) {
    qsizetype i = 0;
    while (i < value.size() && IsBlank(value[i].unicode()))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == u'-' || value[i] == u'+')) {
        negative = value[i] == u'-';
        ++i;
    }
    int base = 10;
    // The i + 2 bound requires a hex digit after "0x" before base 16 is chosen.
    if (i + 2 < value.size() && value[i] == u'0' &&
        (value[i + 1] == u'x' || value[i + 1] == u'X') &&
        DigitValue(value[i + 2].unicode(), 16) >= 0) {
        base = 16;
        i += 2;
    }
    std::int64_t v = 0;
    for (int d; i < value.size() && (d = DigitValue(value[i].unicode(), base)) >= 0; ++i) {
        // Accumulation stops once v passes INT_MAX + 1, so the int64 never overflows. Letting v
        // reach INT_MAX + 1 lets "-2147483648" land exactly on INT_MIN.
        if (v <= std::int64_t{INT_MAX} + 1)
            v = v * base + d;
    }
    if (negative)
        v = -v;
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

IniDocument::Line IniDocument::ParseLine(QByteArray raw) {
    Line line;
    const QString text = QString::fromUtf8(raw);
    line.raw = std::move(raw);
    const QStringView t = TrimBlanks(text);
    // A line that starts with "[" but has no "]" stays Other; "[]" becomes a section with an empty
    // name.
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        if (close > 0) {
            line.kind = Line::Section;
            line.name = TrimBlanks(t.sliced(1, close - 1)).toString();
        }
        return line;
    }
    const qsizetype eq = t.indexOf(u'=');
    // A key needs an "=" after at least one character, so "=x" is an Other line.
    if (eq > 0) {
        line.kind = Line::Key;
        line.name = TrimBlanks(t.first(eq)).toString();
    }
    return line;
}

IniDocument IniDocument::Parse(const QByteArray& content) {
    IniDocument doc;
    qsizetype start = 0;
    while (start < content.size()) {
        // Lines are split on line feeds only, so a CR before the feed stays in raw and is written
        // back unchanged.
        qsizetype end = content.indexOf('\n', start);
        if (end < 0)
            end = content.size();
        doc.m_lines.push_back(ParseLine(content.sliced(start, end - start)));
        start = end + 1;
    }
    // Whether the text ended with a line feed is remembered; empty content counts as ending with
    // one.
    doc.m_finalNewline = content.isEmpty() || content.endsWith('\n');
    return doc;
}

QByteArray IniDocument::Serialize() const {
    QByteArray out;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i].raw;
        // A line feed goes between lines, and after the last line only if the original had one.
        if (i + 1 < m_lines.size() || m_finalNewline)
            out += '\n';
    }
    return out;
}

qsizetype IniDocument::FindKey(QStringView section, QStringView key) const {
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        // Each header resets inSection, so a repeated section is searched again and the first
        // matching key in file order wins.
        if (l.kind == Line::Section)
            inSection = SameName(l.name, section);
        else if (inSection && l.kind == Line::Key && SameName(l.name, key))
            return static_cast<qsizetype>(i);
    }
    return -1;
}

std::optional<QString> IniDocument::Value(QStringView section, QStringView key) const {
    const qsizetype i = FindKey(section, key);
    if (i < 0)
        return std::nullopt;
    const QString text = QString::fromUtf8(m_lines[i].raw);
    // The value is everything after the first "=". Quotes are removed only as a matching pair, so
    // `"a b"` gives a b while a lone `"` stays.
    QStringView v = TrimBlanks(QStringView(text).sliced(text.indexOf(u'=') + 1));
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.sliced(1, v.size() - 2);
    return v.toString();
}

QString IniDocument::ReadString(QStringView section, QStringView key, const QString& def,
                                int maxChars) const {
    const auto v = Value(section, key);
    // An empty value gives def, just like a missing key.
    if (!v || v->isEmpty())
        return def;
    return v->left(maxChars);
}

int IniDocument::ReadInt(QStringView section, QStringView key, int def) const {
    const auto v = Value(section, key);
    if (!v || v->isEmpty())
        return def;
    return ParseProfileInt(*v);
}

void IniDocument::Set(QStringView section, QStringView key, QStringView value) {
    // The value is cut at its first CR or LF.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\r' || value[i] == u'\n') {
            value = value.first(i);
            break;
        }
    }

    const qsizetype found = FindKey(section, key);
    if (found >= 0) {
        // Keep the key as the file spells it and the line's carriage return, if any.
        Line& l = m_lines[found];
        // The line is rebuilt from the trimmed key name, so blanks around the key and the "=" are
        // dropped.
        QByteArray raw = l.name.toUtf8() + '=' + value.toUtf8();
        if (l.raw.endsWith('\r'))
            raw += '\r';
        l.raw = std::move(raw);
        return;
    }
    const QByteArray keyLine = key.toUtf8() + '=' + value.toUtf8();
    // The end of the first matching section: just after its last key line.
    qsizetype insertAt = -1;
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (l.kind == Line::Section) {
            if (inSection)
                break;
            inSection = SameName(l.name, section);
            if (inSection)
                insertAt = static_cast<qsizetype>(i) + 1;
        } else if (inSection && l.kind == Line::Key) {
            insertAt = static_cast<qsizetype>(i) + 1;
        }
    }
    if (insertAt >= 0) {
        m_lines.insert(m_lines.begin() + insertAt, ParseLine(keyLine));
        return;
    }
    // A new section is appended, and the final line feed is forced so the file ends cleanly.
    m_finalNewline = true;
    m_lines.push_back(ParseLine('[' + section.toUtf8() + ']'));
    m_lines.push_back(ParseLine(keyLine));
}

IniDocument IniFile::Read() const {
    const SmallFile file = ReadSmallFile(m_path, kMaxFileBytes);
    // Any status other than Read gives an empty document.
    if (file.status != SmallFile::Status::Read)
        return {};
    return IniDocument::Parse(file.bytes);
}

FileResult IniFile::Write(const std::vector<IniEntry>& entries) const {
    const auto failure = [this](const QString& reason) { return CannotWrite(m_path, reason); };
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return failure(QStringLiteral("its folder cannot be made"));
    // A file that exists but cannot be read is not replaced: its lines would be lost.
    const SmallFile current = ReadSmallFile(m_path, kMaxFileBytes);
    // Only a Refused status or a cut read stops the write; any other status parses whatever bytes
    // came back.
    if (current.status == SmallFile::Status::Refused)
        return failure(current.error);
    if (current.cut)
        return failure(QStringLiteral("it is larger than %1 bytes").arg(kMaxFileBytes));
    IniDocument doc = IniDocument::Parse(current.bytes);
    for (const IniEntry& e : entries)
        doc.Set(e.section, e.key, e.value);
    // Every early return before Commit leaves the existing file as it was.
    AtomicFile out(m_path);
    if (FileResult opened = out.Open(); !opened.ok)
        return opened;
    if (FileResult w = out.Write(doc.Serialize()); !w.ok)
        return w;
    return out.Commit();
}

} // namespace qdl
