// SPDX-License-Identifier: MIT
#include "scpi_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace pelmora::remote {

namespace {

// Converts between SCPI text and values: quoted strings, integers, booleans and frequencies, plus
// the quote-aware split that parameters and responses share. The parsers trim blanks, must use up
// the whole text and return nothing on bad input, leaving the choice of error to the caller.
// quotedString and responseString are a pair, so a change to the escapes of one needs the same
// change in the other.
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
    // from_chars skips no blanks and takes no sign for an unsigned type, so "-1" fails. A value
    // above 32 bits sets the error, and "12a" stops before the end; both are refused.
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

// The parts are views into text, so they live only as long as it does, and they are appended to
// what parts already holds. There is one more part than separators: empty text gives one empty
// part, and 1,"a,b" split at commas gives 1 and "a,b" with its quotes.
bool splitOutsideQuotes(std::string_view text, char separator, std::vector<std::string_view>& parts)
{
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            // Only the kind of quote that opened the string closes it; the other kind is plain
            // text inside.
            if (c == quote)
                quote = 0; // a doubled quote closes and opens again
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return quote == 0;
}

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
        // Without the unsigned type, bytes from 0x80 up could be negative and would print as more
        // than two hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"')
            quoted += "\"\"";
        else if (c == '\\')
            quoted += "\\\\";
        else if (byte < 0x20 || byte >= 0x7F) {
            // Four characters and the terminating null: a line feed becomes \x0A.
            std::array<char, 5> hex{};
            (void)std::snprintf(hex.data(), hex.size(), "\\x%02X", byte); // always 4 characters
            quoted += hex.data();
        } else
            quoted += c;
    }
    return quoted + "\"";
}

std::optional<std::string> responseString(std::string_view text)
{
    // The quotes are undone first and the backslashes second, the reverse of the nesting
    // quotedString produces.
    const std::optional<std::string> inside = unquoted(text);
    // unquoted also takes single quotes, which quotedString never writes, so they are refused
    // here.
    if (!inside || !text.starts_with('"'))
        return std::nullopt;
    std::string value;
    for (std::size_t i = 0; i < inside->size(); ++i) {
        if ((*inside)[i] != '\\') {
            value += (*inside)[i];
            continue;
        }
        const std::string_view rest = std::string_view(*inside).substr(i + 1);
        if (rest.starts_with('\\')) {
            value += '\\';
            // Skips the second backslash of the pair; the loop's own step then moves past it.
            ++i;
            continue;
        }
        std::uint8_t byte = 0;
        // The length test comes first so that both hex digits can be read. Comparing the end
        // pointer demands exactly two digits: \x4G stops after the 4 and is refused.
        if (rest.size() < 3 || rest[0] != 'x' ||
            std::from_chars(rest.data() + 1, rest.data() + 3, byte, 16).ptr != rest.data() + 3)
            return std::nullopt;
        value += static_cast<char>(byte);
        // From the backslash, three steps reach the last hex digit and the loop's step goes beyond
        // it.
        i += 3;
    }
    return value;
}

std::optional<std::string> unquoted(std::string_view text)
{
    text = trimmed(text);
    // The length test keeps a single quote character from counting as both the opening and the
    // closing quote.
    if (text.size() < 2 || (text.front() != '"' && text.front() != '\'') || text.back() != text.front())
        return std::nullopt;
    const char quote = text.front();
    std::string value;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == quote) {
            // The last character is the closing quote and may not be half of a doubled one, so
            // "a"" is refused while "a""" gives a followed by one quote.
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
        // "#HFF" gives 255, "#Q17" gives 15 and "#B101" gives 5; another letter leaves the base at
        // 0 and is refused.
        const int base = kind == 'H' ? 16 : kind == 'Q' ? 8 : kind == 'B' ? 2 : 0;
        return base == 0 ? std::nullopt : digits(text.substr(2), base);
    }
    if (text.size() > 2 && text[0] == '0' && upper(text[1]) == 'X')
        return digits(text.substr(2), 16);
    // from_chars does not accept a plus sign, so it is taken off here. This comes after the prefix
    // tests, so "+0x10" is refused.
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
    // HZ must stay last, as the other names end in it too: tried first, it would cut "60GHZ" to
    // "60G", which is no number.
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
    // The general format also reads "inf" and "nan", which the finite test refuses. Exponents are
    // fine: "6.048E10" and "60.48 GHZ" name the same frequency.
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value * scale;
}

} // namespace pelmora::remote
