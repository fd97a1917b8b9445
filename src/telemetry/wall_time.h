// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace pelmora {

class Clock;

// The session clock read as wall-clock time: the epoch is the wall-clock time
// at which the clock read zero, so time stamps never jump with the system
// clock and a virtual clock gives the same stamps on every run.
class WallTime {
public:
    WallTime(const Clock& clock, std::int64_t epochUnixMs) : m_clock(clock), m_epochUnixMs(epochUnixMs) {}

    // Milliseconds since 1970-01-01T00:00:00Z.
    [[nodiscard]] std::int64_t nowUnixMs() const;

    // The system's wall-clock time now, as an epoch for a clock that starts now.
    [[nodiscard]] static std::int64_t systemUnixMs();

private:
    const Clock& m_clock;
    std::int64_t m_epochUnixMs;
};

// ISO 8601 in UTC with milliseconds: "2026-12-15T09:19:21.042Z".
[[nodiscard]] std::string isoTime(std::int64_t unixMs);

} // namespace pelmora
