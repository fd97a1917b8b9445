// SPDX-License-Identifier: MIT
#include "row_bytes.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

namespace pelmora::cli {

// Turns typed hex text into bytes, and for a write into a row image. The first bad word ends the
// parse with an error naming it; no words at all give an empty list, which parseRowBytes then
// refuses by its count.
Result<std::vector<std::uint8_t>> parseHexBytes(std::span<const std::string> args)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& arg : args) {
        std::istringstream words(arg);
        std::string word;
        while (words >> word) {
            std::uint8_t value = 0;
            const char* end = word.data() + word.size();
            const auto [stop, error] = std::from_chars(word.data(), end, value, 16);
            // The length check refuses "00f", which would parse as 15; the stop check refuses "1g"
            // and "0x", where parsing ends before the word does.
            if (word.size() > 2 || error != std::errc{} || stop != end)
                return {std::nullopt, "'" + word + "' is not a hex byte (1 or 2 hex digits, e.g. 0f)"};
            bytes.push_back(value);
        }
    }
    return {bytes, {}};
}

Result<SendImage> parseRowBytes(std::span<const std::string> args)
{
    const auto parsed = parseHexBytes(args);
    if (!parsed.value)
        return {std::nullopt, parsed.error};
    const std::vector<std::uint8_t>& bytes = *parsed.value;
    SendImage rows{};
    // Row 15 cannot be written; it is taken so that what rows prints goes back as it is.
    if (bytes.size() != kRowCount && bytes.size() != kRowImageSize)
        return {std::nullopt, "write takes 15 hex bytes (rows 0 to 14), or 16 as rows prints them, got " +
                                  std::to_string(bytes.size())};
    // Copies only as many bytes as the image holds, which drops a 16th.
    std::copy_n(bytes.begin(), rows.size(), rows.begin());
    return {rows, {}};
}

} // namespace pelmora::cli
