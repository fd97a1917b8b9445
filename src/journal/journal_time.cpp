// SPDX-License-Identifier: MIT
#include "journal/journal_time.h"

#include <chrono>
#include <ctime>
#include <string>

namespace pelmora {

namespace {

// The parts of "YYYY-MM-DD?HH:MM[:SS[.mmm]]" and what follows them.
struct TimeParts {
    std::tm tm{};
    int ms = 0;
    // A view into the caller's text, so it must not outlive that text.
    std::string_view rest;
};

// The number of `digits` digits at `at`, or -1.
int digitsAt(std::string_view text, std::size_t at, std::size_t digits)
{
    // A text that ends too early gives -1 like a wrong character does, so callers can ask for any
    // position without checking the length.
    if (at + digits > text.size())
        return -1;
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Reads each part at a fixed position: in "2024-03-05T07:08" the month is at 5 and the hour at 11.
// Seconds may be left out; milliseconds are taken only with `fraction`, after seconds, and as
// exactly three digits. Whatever follows goes into `rest` for the caller to judge.
std::optional<TimeParts> timeParts(std::string_view text, char separator, bool fraction)
{
    TimeParts parts;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    // The number tests must come before the separators: a minute that was read proves at least 16
    // characters, which puts text[4] to text[13] in range.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || text[4] != '-' || text[7] != '-' || text[10] != separator || text[13] != ':')
        return std::nullopt;
    std::size_t at = 16;
    int second = 0;
    if (at < text.size() && text[at] == ':') {
        second = digitsAt(text, at + 1, 2);
        // 60 is let through for a leap second.
        if (second < 0 || second > 60)
            return std::nullopt;
        at += 3;
        if (fraction && at < text.size() && text[at] == '.') {
            parts.ms = digitsAt(text, at + 1, 3);
            if (parts.ms < 0)
                return std::nullopt;
            at += 4;
        }
    }
    // std::tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    parts.tm.tm_year = year - 1900;
    parts.tm.tm_mon = month - 1;
    parts.tm.tm_mday = day;
    parts.tm.tm_hour = hour;
    parts.tm.tm_min = minute;
    parts.tm.tm_sec = second;
    parts.rest = text.substr(at);
    return parts;
}

} // namespace

std::optional<std::int64_t> parseIsoTime(std::string_view text)
{
    // The shortest form is 16 characters up to the minutes, plus the "Z".
    if (text.size() < 17)
        return std::nullopt;
    const auto parts = timeParts(text, 'T', true);
    if (!parts || parts->rest != "Z")
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year{parts->tm.tm_year + 1900},
                              month{static_cast<unsigned>(parts->tm.tm_mon + 1)},
                              day{static_cast<unsigned>(parts->tm.tm_mday)}};
    // timeParts accepts day 31 in any month; the calendar check here turns away dates such as 30
    // February.
    if (!date.ok())
        return std::nullopt;
    // A second of 60 carries over: 23:59:60 becomes 00:00:00 of the next day.
    const auto time = sys_days{date} + hours{parts->tm.tm_hour} + minutes{parts->tm.tm_min} +
                      seconds{parts->tm.tm_sec} + milliseconds{parts->ms};
    return duration_cast<milliseconds>(time.time_since_epoch()).count();
}

std::optional<std::int64_t> parseTimeArgument(std::string_view text)
{
    // The forms cannot be confused, as this one needs a 'T' where the local one needs a blank.
    if (const auto utc = parseIsoTime(text))
        return utc;
    if (text.size() < 16)
        return std::nullopt;
    auto parts = timeParts(text, ' ', false);
    if (!parts || !parts->rest.empty())
        return std::nullopt;
    parts->tm.tm_isdst = -1; // the zone's own rule for that day
    const std::time_t local = std::mktime(&parts->tm);
    if (local == static_cast<std::time_t>(-1))
        return std::nullopt;
    // Seconds to milliseconds, the unit parseIsoTime returns; the local form takes no fraction.
    return static_cast<std::int64_t>(local) * 1000;
}

} // namespace pelmora
