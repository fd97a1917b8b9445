// SPDX-License-Identifier: MIT
#include "name_match.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace pelmora::cli {
namespace {

constexpr std::size_t kMostSuggested = 3;

char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), lower);
    return result;
}

// Edits from a to b: insertions, deletions, substitutions and swaps of two
// neighbours (the usual typing slips), each counting one.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    std::iota(d[0].begin(), d[0].end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// How far a name is from the word, or nothing when it is too far to be
// what was meant: a slip or two, by the word's length, or a name that holds
// the word whole (atten: ifAtten).
std::optional<std::size_t> closeness(const std::string& word, const std::string& name)
{
    const std::size_t distance = editDistance(word, name);
    const std::size_t allowed = word.size() < 3 ? 1 : word.size() < 6 ? 2 : 3;
    if (distance <= allowed)
        return distance;
    if (word.size() >= 3 && name.find(word) != std::string::npos)
        return allowed + 1 + name.size() - word.size();
    return std::nullopt;
}

} // namespace

NameMatch matchName(std::string_view word, std::span<const std::string_view> names)
{
    if (std::ranges::find(names, word) != names.end())
        return {word, {}};
    const std::string wanted = lowered(word);
    std::vector<std::string_view> sameButCase;
    std::vector<std::pair<std::size_t, std::string_view>> close;
    for (const std::string_view name : names) {
        const std::string candidate = lowered(name);
        if (candidate == wanted)
            sameButCase.push_back(name);
        else if (const std::optional<std::size_t> distance = closeness(wanted, candidate))
            close.emplace_back(*distance, name);
    }
    if (sameButCase.size() == 1)
        return {sameButCase.front(), {}};
    // Names equal but for case are nearest of all; then by distance, in table order.
    std::ranges::stable_sort(close, {}, &std::pair<std::size_t, std::string_view>::first);
    NameMatch match{std::nullopt, sameButCase};
    for (const auto& [distance, name] : close)
        if (match.nearest.size() < kMostSuggested)
            match.nearest.push_back(name);
    return match;
}

std::string didYouMean(std::span<const std::string_view> nearest)
{
    if (nearest.empty())
        return {};
    std::string text = "; did you mean ";
    for (std::size_t i = 0; i < nearest.size(); ++i)
        text += (i == 0 ? "" : i + 1 == nearest.size() ? " or " : ", ") + std::string(nearest[i]);
    return text + "?";
}

} // namespace pelmora::cli
