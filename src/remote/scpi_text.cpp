// SPDX-License-Identifier: MIT
#include "scpi_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace pelmora::remote {

namespace {

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::optional<std::uint32_t> digits(std::string_view text, int base)
{
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

std::string quotedString(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"')
            quoted += "\"\"";
        else if (c == '\\')
            quoted += "\\\\";
        else if (byte < 0x20 || byte >= 0x7F) {
            std::array<char, 5> hex{};
            (void)std::snprintf(hex.data(), hex.size(), "\\x%02X", byte); // always 4 characters
            quoted += hex.data();
        } else
            quoted += c;
    }
    return quoted + "\"";
}

std::optional<std::string> unquoted(std::string_view text)
{
    text = trimmed(text);
    if (text.size() < 2 || (text.front() != '"' && text.front() != '\'') || text.back() != text.front())
        return std::nullopt;
    const char quote = text.front();
    std::string value;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == quote) {
            if (i + 2 >= text.size() || text[i + 1] != quote)
                return std::nullopt; // a lone quote inside
            ++i;
        }
        value += text[i];
    }
    return value;
}

std::optional<std::uint32_t> parseUnsigned(std::string_view text)
{
    text = trimmed(text);
    if (text.size() > 2 && text[0] == '#') {
        const char kind = upper(text[1]);
        const int base = kind == 'H' ? 16 : kind == 'Q' ? 8 : kind == 'B' ? 2 : 0;
        return base == 0 ? std::nullopt : digits(text.substr(2), base);
    }
    if (text.size() > 2 && text[0] == '0' && upper(text[1]) == 'X')
        return digits(text.substr(2), 16);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    return digits(text, 10);
}

std::optional<bool> parseBoolean(std::string_view text)
{
    text = trimmed(text);
    if (equalsNoCase(text, "ON") || text == "1")
        return true;
    if (equalsNoCase(text, "OFF") || text == "0")
        return false;
    return std::nullopt;
}

std::optional<double> parseFrequencyHz(std::string_view text)
{
    text = trimmed(text);
    struct Suffix {
        std::string_view name;
        double scale;
    };
    constexpr std::array kSuffixes{Suffix{"GHZ", 1e9}, Suffix{"MHZ", 1e6}, Suffix{"KHZ", 1e3},
                                   Suffix{"HZ", 1}};
    double scale = 1;
    for (const Suffix& suffix : kSuffixes)
        if (text.size() > suffix.name.size() &&
            equalsNoCase(text.substr(text.size() - suffix.name.size()), suffix.name)) {
            text = trimmed(text.substr(0, text.size() - suffix.name.size()));
            scale = suffix.scale;
            break;
        }
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value * scale;
}

} // namespace pelmora::remote
