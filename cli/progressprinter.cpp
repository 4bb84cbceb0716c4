/*
 * Implements the IProgressWindow callbacks. Create resets the range, the last tenth and the clock,
 * and notes whether stderr is a terminal. SetPosition stores the position and redraws, and Destroy
 * ends the bar's line.
 */
#include "progressprinter.h"

#include <QString>
#include <cstdio>
#include <unistd.h>

namespace qdl::cli {

void ProgressPrinter::Create() {
    m_exists = true;
    m_terminal = isatty(STDERR_FILENO) == 1;
    m_low = m_high = m_position = 0;
    m_lastTenth = -1;
    m_clock.start();
}

void ProgressPrinter::SetRange(std::uint32_t low, std::uint32_t high) {
    m_low = low;
    m_high = high;
}

void ProgressPrinter::SetPosition(std::uint32_t position) {
    m_position = position;
    Print(false);
}

void ProgressPrinter::Destroy() {
    if (m_exists && m_visible && m_terminal)
        std::fputs("\n", stderr);
    m_exists = false;
}

void ProgressPrinter::Print(bool) {
    if (!m_visible || !m_exists)
        return;
    // When high is not above low the span is 1, and a position below low counts as no progress, so
    // the division is never by zero. Example: low 100, high 1100, position 600 gives 500 of 1000,
    // 50%.
    const double span = m_high > m_low ? double(m_high - m_low) : 1.0;
    const double done = m_position > m_low ? double(m_position - m_low) : 0.0;
    const double fraction = std::min(done / span, 1.0);
    // A one-millisecond floor keeps the rate finite right after Create.
    const double seconds = std::max(m_clock.elapsed() / 1000.0, 0.001);
    const double rate = done / seconds;
    const double left = rate > 0 ? (span - done) / rate : 0;
    if (m_terminal) {
        constexpr int kWidth = 30;
        const int filled = static_cast<int>(fraction * kWidth);
        const QString bar = QString(filled, u'#') + QString(kWidth - filled, u'.');
        // The leading "\r" rewrites the same line each time; Destroy supplies the final newline.
        std::fprintf(stderr, "\r[%s] %3d%%  %u/%u bytes  %.1f kB/s  %.0f s left ",
                     bar.toLatin1().constData(), static_cast<int>(fraction * 100),
                     m_position - m_low, m_high - m_low, rate / 1000, left);
        std::fflush(stderr);
        return;
    }
    if (!m_lines)
        return;
    // Only a new tenth prints a line: 0.47 gives tenth 4 ("40%"), and nothing more appears until
    // 0.5.
    const int tenth = static_cast<int>(fraction * 10);
    if (tenth == m_lastTenth)
        return;
    m_lastTenth = tenth;
    std::fprintf(stderr, "progress %3d%% %u/%u bytes %.1f kB/s %.0f s left\n", tenth * 10,
                 m_position - m_low, m_high - m_low, rate / 1000, left);
}

} // namespace qdl::cli
