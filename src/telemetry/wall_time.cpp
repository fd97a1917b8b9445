// SPDX-License-Identifier: MIT
#include "telemetry/wall_time.h"

#include "base/clock.h"
#include "base/text_format.h"

#include <chrono>
#include <cmath>

namespace pelmora {

// Adds a session clock's reading to a fixed epoch to get Unix milliseconds, and spells such a
// value out as UTC text. The system clock is read only to supply an epoch.
std::int64_t WallTime::nowUnixMs() const
{
    // Rounds to the nearest millisecond: epoch 1000 and reading 2.5 give 1003.
    return m_epochUnixMs + std::llround(m_clock.nowMs());
}

std::int64_t WallTime::systemUnixMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string isoTime(std::int64_t unixMs)
{
    using namespace std::chrono;
    const sys_time<milliseconds> time{milliseconds{unixMs}};
    // Rounding down keeps the time of day from going negative before 1970: -1 gives
    // 1969-12-31T23:59:59.999Z.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> clock{time - day};
    return strprintf("%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                     static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
}

} // namespace pelmora
