// Buffered text output of the exports: UTF-16LE (no byte-order mark) or UTF-8, lines ended
// with CR LF. Collects up to about a megabyte before each write to the device.
#pragma once

#include <QIODevice>
#include <QStringView>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace qdl {

class TextSink {
public:
    enum class Encoding { Utf16Le, Utf8 };

    TextSink(QIODevice& out, Encoding encoding)
        : m_out(out), m_wide(encoding == Encoding::Utf16Le) {}

    void Ascii(char c) {
        Reserve(2);
        m_buffer[m_used++] = c;
        if (m_wide)
            m_buffer[m_used++] = '\0';
    }
    void Ascii(const char* text, std::size_t length) {
        Reserve(2 * length);
        char* d = m_buffer.data() + m_used;
        if (m_wide) {
            for (std::size_t i = 0; i < length; ++i) {
                d[2 * i] = text[i];
                d[2 * i + 1] = '\0';
            }
            m_used += 2 * length;
        } else {
            for (std::size_t i = 0; i < length; ++i)
                d[i] = text[i];
            m_used += length;
        }
    }
    void Text(QStringView text);
    void Newline() {
        Ascii('\r');
        Ascii('\n');
    }
    // Writes what is buffered; false once any write has failed.
    bool Finish() {
        Flush();
        return m_ok;
    }

private:
    static constexpr std::size_t kCapacity = std::size_t{1} << 20;

    // Room for count more bytes. The buffer grows with what is written, up to kCapacity:
    // a megabyte zeroed at the start cost a small export (one logger's memory) more than
    // writing it, in page faults.
    void Reserve(std::size_t count) {
        if (m_used + count <= m_buffer.size())
            return;
        if (m_buffer.size() < kCapacity)
            m_buffer.resize(std::min(kCapacity, std::max(2 * m_buffer.size(), kFirstSize)));
        if (m_used + count > m_buffer.size())
            Flush();
        if (count > m_buffer.size())
            m_buffer.resize(count);
    }
    void Flush();

    static constexpr std::size_t kFirstSize = 4096;

    QIODevice& m_out;
    bool m_wide;
    bool m_ok = true;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};

} // namespace qdl
