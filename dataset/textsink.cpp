/*
 * TextSink's string path and its write to the device: Text appends a string as UTF-16LE code units
 * or UTF-8 bytes, and Flush hands the buffer to the device.
 */
#include "textsink.h"

#include <QByteArray>
#include <QString>

namespace qdl {

void TextSink::Text(QStringView text) {
    if (m_wide) {
        for (QChar c : text) {
            const char16_t u = c.unicode();
            // Low byte first, then high: 'A' (0x0041) becomes 0x41, 0x00.
            m_buffer.push_back(static_cast<char>(u & 0xFF));
            m_buffer.push_back(static_cast<char>(u >> 8));
        }
    } else {
        const QByteArray utf8 = text.toUtf8();
        m_buffer.insert(m_buffer.end(), utf8.begin(), utf8.end());
    }
    MaybeFlush();
}

void TextSink::Flush() {
    if (m_ok && !m_buffer.empty()) {
        const char* p = m_buffer.data();
        qint64 left = static_cast<qint64>(m_buffer.size());
        while (left > 0) {
            const qint64 done = m_out.write(p, left);
            // A zero or negative write sets m_ok false for good; later flushes only discard the
            // buffer.
            if (done <= 0) {
                m_ok = false;
                break;
            }
            p += done;
            left -= done;
        }
    }
    m_buffer.clear();
}

} // namespace qdl
