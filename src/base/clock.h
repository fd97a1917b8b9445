// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace pelmora {

// Time source for every fixed pause and reply time-out. The program uses the
// steady clock; tests and the command-line tool on virtual boards may use the
// virtual clock, which advances only when someone sleeps on it.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since this clock was created.
    [[nodiscard]] virtual double nowMs() const = 0;
    virtual void sleepMs(double ms) = 0;
};

class SteadyClock final : public Clock {
public:
    SteadyClock();
    [[nodiscard]] double nowMs() const override;
    void sleepMs(double ms) override;

private:
    std::chrono::steady_clock::time_point m_start;
};

// Never sleeps for real: sleeping moves the time forward at once. The link's
// worker may sleep on it while the owner reads it.
class VirtualClock final : public Clock {
public:
    VirtualClock() = default;
    VirtualClock(const VirtualClock& other) : m_now(other.nowMs()) {}
    VirtualClock& operator=(const VirtualClock& other)
    {
        m_now = other.nowMs();
        return *this;
    }
    [[nodiscard]] double nowMs() const override { return m_now.load(); }
    void sleepMs(double ms) override
    {
        if (ms > 0)
            m_now.fetch_add(ms);
    }

private:
    std::atomic<double> m_now = 0;
};

} // namespace pelmora
