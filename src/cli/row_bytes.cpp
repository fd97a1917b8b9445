#include "row_bytes.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace pelmora::cli {

emu::Result<std::vector<std::uint8_t>> parseHexBytes(std::span<const std::string> args)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& arg : args) {
        std::istringstream words(arg);
        std::string word;
        while (words >> word) {
            std::uint8_t value = 0;
            const char* end = word.data() + word.size();
            const auto [stop, error] = std::from_chars(word.data(), end, value, 16);
            if (word.size() > 2 || error != std::errc{} || stop != end)
                return {std::nullopt, "'" + word + "' is not a hex byte (1 or 2 hex digits, e.g. 0f)"};
            bytes.push_back(value);
        }
    }
    return {bytes, {}};
}

emu::Result<SendImage> parseRowBytes(std::span<const std::string> args)
{
    const auto parsed = parseHexBytes(args);
    if (!parsed.value)
        return {std::nullopt, parsed.error};
    const std::vector<std::uint8_t>& bytes = *parsed.value;
    SendImage rows{};
    if (bytes.size() != rows.size())
        return {std::nullopt, "write takes " + std::to_string(rows.size()) +
                                  " hex bytes (rows 0 to 14), got " + std::to_string(bytes.size())};
    std::copy(bytes.begin(), bytes.end(), rows.begin());
    return {rows, {}};
}

} // namespace pelmora::cli
