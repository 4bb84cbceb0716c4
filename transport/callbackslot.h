// A callback that one thread may replace while another thread calls it. The caller gets
// its own reference to the current function and runs it outside the lock, so the
// function may itself replace the callback without deadlocking.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace qdl {

template <typename Signature> class CallbackSlot {
public:
    using Function = std::function<Signature>;

    void Set(Function function) {
        auto next = function ? std::make_shared<const Function>(std::move(function)) : nullptr;
        const std::lock_guard lock(m_mutex);
        m_function = std::move(next);
    }

    // Calls the current function, if any; returns whether one was called.
    template <typename... Args> bool Call(Args&&... args) const {
        std::shared_ptr<const Function> function;
        {
            const std::lock_guard lock(m_mutex);
            function = m_function;
        }
        if (!function) {
            return false;
        }
        (*function)(std::forward<Args>(args)...);
        return true;
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Function> m_function;
};

} // namespace qdl
