/*
 * Fills TextSink's buffer and empties it into the device. Text stores each UTF-16 code unit low
 * byte first, or copies the UTF-8 form. Flush runs when Reserve finds no room, and again from
 * Finish.
 */
#include "textsink.h"

#include <QByteArray>
#include <QString>

namespace qdl {

void TextSink::Text(QStringView text) {
    if (m_wide) {
        Reserve(2 * static_cast<std::size_t>(text.size()));
        for (QChar c : text) {
            const char16_t u = c.unicode();
            m_buffer[m_used++] = static_cast<char>(u & 0xFF);
            m_buffer[m_used++] = static_cast<char>(u >> 8);
        }
    } else {
        const QByteArray utf8 = text.toUtf8();
        Reserve(static_cast<std::size_t>(utf8.size()));
        for (char c : utf8)
            m_buffer[m_used++] = c;
    }
}

void TextSink::Flush() {
    const char* p = m_buffer.data();
    auto left = static_cast<qint64>(m_used);
    while (m_ok && left > 0) {
        const qint64 done = m_out.write(p, left);
        if (done <= 0)
            m_ok = false;
        else
            p += done, left -= done;
    }
    // The buffer is emptied even after a failed write, so later text is dropped rather than piling
    // up.
    m_used = 0;
}

} // namespace qdl
