// Reports serial devices coming and going, on the thread's event loop. On a live system
// it listens to udev (events arrive after the rules ran, so the node already has its
// permissions); where udev is missing, as in a container, it rescans every second; with a
// fake sysfs tree it watches that tree, so an emulated plug and unplug take the same path.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace qdl {

class DeviceWatcher {
public:
    enum class Source { Stopped, Udev, FileWatch, Rescan };
    using Callback = std::function<void()>;

    static constexpr int kRescanIntervalMs = 1000;

    DeviceWatcher();
    ~DeviceWatcher();
    DeviceWatcher(const DeviceWatcher&) = delete;
    DeviceWatcher& operator=(const DeviceWatcher&) = delete;

    // Starts watching (stopping any earlier watch) and says which source it uses.
    Source Start(const QString& sysfsRoot, Callback arrival, Callback removal);
    void Stop();
    Source CurrentSource() const;

    // Names in <root>/class/tty; nullopt when the folder cannot be listed.
    static std::optional<std::set<QString>> TtyNames(const QString& sysfsRoot);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace qdl
