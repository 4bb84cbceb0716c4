// The download's progress on stderr: a bar with percentage, bytes, rate and time left
// when stderr is a terminal. Elsewhere (a log file, a pipe, cron's mail) nothing, unless
// lines are asked for (--progress): then a plain line every tenth.
#pragma once

#include "progresswindow.h"

#include <QElapsedTimer>
#include <cstdint>

namespace qdl::cli {

class ProgressPrinter : public IProgressWindow {
public:
    void SetVisible(bool visible) { m_visible = visible; }
    void SetLinesWithoutTerminal(bool lines) { m_lines = lines; }

    bool Exists() const override { return m_exists; }
    void Create() override;
    void SetRange(std::uint32_t low, std::uint32_t high) override;
    void SetPosition(std::uint32_t position) override;
    void Destroy() override;

private:
    void Print(bool final);

    bool m_visible = true;
    bool m_lines = false;
    bool m_exists = false;
    bool m_terminal = false;
    std::uint32_t m_low = 0, m_high = 0, m_position = 0;
    int m_lastTenth = -1;
    QElapsedTimer m_clock;
};

} // namespace qdl::cli
