// A progress window driven by the session's progress reports: the GUI's "Loading..."
// window, the command line's progress printer and the tests' fake.
#pragma once

#include "sessionhost.h"

#include <cstdint>
#include <functional>

namespace qdl {

class IProgressWindow {
public:
    virtual ~IProgressWindow() = default;
    virtual bool Exists() const = 0;
    // Creates and shows the window, placed over the main window's client area.
    virtual void Create() = 0;
    virtual void SetRange(std::uint32_t low, std::uint32_t high) = 0;
    virtual void SetPosition(std::uint32_t position) = 0;
    virtual void Destroy() = 0;
};

// Shows one report: the window is created at a download's first report (a window the
// user closed stays closed), follows every one after it and goes when the download stops.
inline void ShowProgress(IProgressWindow& window, DownloadProgress progress) {
    switch (progress.step) {
    case DownloadProgress::Step::Started:
        if (!window.Exists())
            window.Create();
        window.SetRange(0, progress.total);
        break;
    case DownloadProgress::Step::Advanced:
        break;
    case DownloadProgress::Step::Stopped:
        if (window.Exists())
            window.Destroy();
        return;
    }
    window.SetPosition(progress.done);
}

// The session's progress callback for a window that outlives the session.
inline std::function<void(DownloadProgress)> ProgressTo(IProgressWindow& window) {
    return [&window](DownloadProgress progress) { ShowProgress(window, progress); };
}

} // namespace qdl
