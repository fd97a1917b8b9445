// SPDX-License-Identifier: MIT
#include "base/clock.h"

#include <thread>

namespace pelmora {

// Measures fractional milliseconds from its own construction on the monotonic clock, so changes to
// the system time cannot stretch a time-out; a zero or negative sleep returns at once.
SteadyClock::SteadyClock() : m_start(std::chrono::steady_clock::now()) {}

double SteadyClock::nowMs() const
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
}

void SteadyClock::sleepMs(double ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

} // namespace pelmora
