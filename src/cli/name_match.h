// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::cli {

// What a word a person typed names among `names`: the name itself, or the
// only name equal to it but for case; otherwise the closest names, best
// first, for a "did you mean" (none when nothing is close).
struct NameMatch {
    std::optional<std::string_view> name;
    std::vector<std::string_view> nearest;
};

[[nodiscard]] NameMatch matchName(std::string_view word, std::span<const std::string_view> names);

// "; did you mean ifAtten?", "; did you mean rx or tx?", or "" for none: to
// follow what was wrong with the word.
[[nodiscard]] std::string didYouMean(std::span<const std::string_view> nearest);

} // namespace pelmora::cli
