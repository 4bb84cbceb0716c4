// Buffered text output of the exports: UTF-16LE (no byte-order mark) or UTF-8, lines ended
// with CR LF. Collects about a megabyte before each write to the device.
#pragma once

#include <QIODevice>
#include <QStringView>
#include <cstddef>
#include <vector>

namespace qdl {

class TextSink {
public:
    enum class Encoding { Utf16Le, Utf8 };

    TextSink(QIODevice& out, Encoding encoding)
        : m_out(out), m_wide(encoding == Encoding::Utf16Le) {
        m_buffer.reserve(kFlushAt + 4096);
    }

    void Ascii(char c) {
        m_buffer.push_back(c);
        if (m_wide)
            m_buffer.push_back('\0');
    }
    void Ascii(const char* text, std::size_t length) {
        if (m_wide) {
            const std::size_t at = m_buffer.size();
            m_buffer.resize(at + 2 * length);
            char* d = m_buffer.data() + at;
            for (std::size_t i = 0; i < length; ++i) {
                d[2 * i] = text[i];
                d[2 * i + 1] = '\0';
            }
        } else {
            m_buffer.insert(m_buffer.end(), text, text + length);
        }
        MaybeFlush();
    }
    void Text(QStringView text);
    void Newline() {
        Ascii('\r');
        Ascii('\n');
        MaybeFlush();
    }
    // Writes what is buffered; false once any write has failed.
    bool Finish() {
        Flush();
        return m_ok;
    }

private:
    static constexpr std::size_t kFlushAt = std::size_t{1} << 20;

    void MaybeFlush() {
        if (m_buffer.size() >= kFlushAt)
            Flush();
    }
    void Flush();

    QIODevice& m_out;
    bool m_wide;
    bool m_ok = true;
    std::vector<char> m_buffer;
};

} // namespace qdl
