// SPDX-License-Identifier: MIT
#include "code_page.h"

#include "base/text_format.h"

#include <array>
#include <cstdint>

namespace pelmora {

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the rest of the page is Latin-1.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are the longest form written here, enough up to U+FFFF; the largest value the
// code-page table yields is U+2122.
void appendUtf8(std::string& out, char32_t c)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (c < 0x80) {
        out += byte(c);
    } else if (c < 0x800) {
        out += byte(0xC0 | c >> 6);
        out += byte(0x80 | (c & 0x3F));
    } else {
        // Shifts bind tighter than & and |, so 0x20AC gives E2, then 82, then AC.
        out += byte(0xE0 | c >> 12);
        out += byte(0x80 | (c >> 6 & 0x3F));
        out += byte(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string codePageToUtf8(std::string_view bytes)
{
    std::string out;
    for (const char raw : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and miss the range test
        // below.
        const auto b = static_cast<std::uint8_t>(raw);
        appendUtf8(out, b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char32_t{b});
    }
    return out;
}

std::string escapeControls(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(utf8[i]);
        // C1 controls are U+0080 to U+009F: C2 80 to C2 9F in UTF-8.
        const auto next = i + 1 < utf8.size() ? static_cast<std::uint8_t>(utf8[i + 1]) : 0;
        // A C2 at the very end sees next as 0 and is copied unchanged.
        const bool c1 = b == 0xC2 && next >= 0x80 && next < 0xA0;
        if (c1) {
            out += strprintf("\\x%02X", next);
            // Skips the second byte, already covered by the escape: C2 9B becomes \x9B alone.
            ++i;
        } else if (b < 0x20 || b == 0x7F) {
            out += strprintf("\\x%02X", b);
        } else if (b == '\\') {
            // Doubling keeps a literal \x1B in the text distinct from an escaped byte 1B.
            out += "\\\\";
        } else {
            // Longer UTF-8 sequences pass through here byte by byte.
            out += utf8[i];
        }
    }
    return out;
}

} // namespace pelmora
