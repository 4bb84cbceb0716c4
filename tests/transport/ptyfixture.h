// A pseudo-terminal made for one test: the port under test opens the slave side by its
// path, the test plays the logger on the master side.
#pragma once

#include "uniquefd.h"

#include <QString>
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace qdl::testing {

// Long enough for a loaded machine under sanitizers; only failures ever wait this long.
inline constexpr auto kGenerous = std::chrono::seconds(10);

class PtyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        int master = -1;
        int slave = -1;
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        m_master.Reset(master);
        m_slave.Reset(slave);
        termios t{};
        ASSERT_EQ(::tcgetattr(slave, &t), 0);
        ::cfmakeraw(&t);
        ASSERT_EQ(::tcsetattr(slave, TCSANOW, &t), 0);
        char name[128] = {};
        ASSERT_EQ(::ttyname_r(slave, name, sizeof name), 0);
        m_path = QString::fromLocal8Bit(name);
    }

    // The logger answers: bytes written on the master arrive at the port.
    void Send(std::span<const std::uint8_t> bytes) {
        ASSERT_EQ(::write(m_master.Get(), bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

    // What the port wrote, as far as it arrives within the generous time-out.
    std::vector<std::uint8_t> Receive(std::size_t count) {
        std::vector<std::uint8_t> bytes;
        const auto end = std::chrono::steady_clock::now() + kGenerous;
        while (bytes.size() < count && std::chrono::steady_clock::now() < end) {
            pollfd pfd{m_master.Get(), POLLIN, 0};
            if (::poll(&pfd, 1, 100) <= 0) {
                continue;
            }
            std::uint8_t buffer[256];
            const ssize_t n = ::read(m_master.Get(), buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return bytes;
    }

    // Waits until the port's side has read everything sent: a hang-up discards what the
    // terminal still holds, so a test that unplugs mid-read waits for this first.
    bool WaitUntilTaken() {
        const auto end = std::chrono::steady_clock::now() + kGenerous;
        while (std::chrono::steady_clock::now() < end) {
            pollfd pfd{m_slave.Get(), POLLIN, 0};
            if (::poll(&pfd, 1, 0) == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Pulls the plug: the slave side hangs up.
    void Unplug() { m_master.Reset(); }

    termios SlaveTermios() const {
        termios t{};
        EXPECT_EQ(::tcgetattr(m_slave.Get(), &t), 0);
        return t;
    }

    const QString& Path() const { return m_path; }

private:
    UniqueFd m_master;
    UniqueFd m_slave; // kept open so the terminal outlives the port's own descriptor
    QString m_path;
};

// Collects what the reader delivers, on the reader thread, for the test thread to wait on.
class Deliveries {
public:
    std::function<void(std::span<const std::uint8_t>)> ReceiveCallback() {
        return [this](std::span<const std::uint8_t> data) {
            const std::lock_guard lock(m_mutex);
            m_chunks.emplace_back(data.begin(), data.end());
            m_total += data.size();
            m_changed.notify_all();
        };
    }

    std::function<void(int)> EndedCallback() {
        return [this](int error) {
            const std::lock_guard lock(m_mutex);
            m_ended = true;
            m_endedError = error;
            m_changed.notify_all();
        };
    }

    bool WaitForBytes(std::size_t total) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kGenerous, [&] { return m_total >= total; });
    }

    bool WaitForEnded() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kGenerous, [&] { return m_ended; });
    }

    std::vector<std::vector<std::uint8_t>> Chunks() const {
        const std::lock_guard lock(m_mutex);
        return m_chunks;
    }

    std::vector<std::uint8_t> Bytes() const {
        const std::lock_guard lock(m_mutex);
        std::vector<std::uint8_t> all;
        for (const auto& chunk : m_chunks) {
            all.insert(all.end(), chunk.begin(), chunk.end());
        }
        return all;
    }

    bool Ended() const {
        const std::lock_guard lock(m_mutex);
        return m_ended;
    }

    int EndedError() const {
        const std::lock_guard lock(m_mutex);
        return m_endedError;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::vector<std::uint8_t>> m_chunks;
    std::size_t m_total = 0;
    bool m_ended = false;
    int m_endedError = 0;
};

inline std::vector<std::uint8_t> Sequence(std::size_t count, std::uint8_t first = 0) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(first + i);
    }
    return bytes;
}

} // namespace qdl::testing
