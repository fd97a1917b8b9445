// SPDX-License-Identifier: MIT
#include "videolib/skew_entry.h"

#include "videolib/morvane_api.h"

#include <algorithm>

namespace pelmora {

namespace {

// Far above 2500 ps, yet low enough that ten times this plus a digit still fits 64 bits.
constexpr std::int64_t kSaturated = 1'000'000'000'000;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::int64_t leadingInteger(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    // Takes one sign only: "--5" stops at the second and gives 0.
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    std::int64_t value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        value = std::min(value * 10 + (text[at] - '0'), kSaturated);
    return negative ? -value : value;
}

std::uint16_t skewFromEntry(std::string_view text, std::uint16_t current)
{
    constexpr std::int64_t kMaxPs = std::int64_t{kMaxVideoSkew} * kVideoSkewStepPs;
    const std::int64_t ps = leadingInteger(text);
    // Tested before the division, which would turn -3 into 0 and 2503 into 500. Both keep the
    // current position instead. An empty entry reads as 0 and is accepted as such.
    if (ps < 0 || ps > kMaxPs)
        return current;
    return static_cast<std::uint16_t>(ps / kVideoSkewStepPs);
}

} // namespace pelmora
