// SPDX-License-Identifier: MIT
#include "chip/register_image.h"

#include "base/text_format.h"

#include <cassert>
#include <numeric>

namespace pelmora {
namespace {

// Supplies default rows, sums rows into a checksum and converts bytes to and from text. One digit
// test serves both isHexDigit and parseHexByte, with -1 for other characters so that 0 stays a
// valid digit. Short input goes through padHexText first if it is to be accepted, since
// parseHexByte refuses fewer than two characters.
int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

} // namespace

const SendImage& factoryDefaults(ChipType chip, BoardGeneration generation)
{
    const bool gen2 = generation == BoardGeneration::Gen2;
    if (chip == eCT_TX)
        return gen2 ? TxGen2Defaults : TxGen3Defaults;
    return gen2 ? RxGen2Defaults : RxGen3Defaults;
}

// The Gen II receiver image adds up to 0x657, so its checksum is 0x57.
std::uint8_t RowChecksum(std::span<const std::uint8_t> rows)
{
    // Checked only in builds with assertions; the sum reads kRowCount bytes either way.
    assert(rows.size() >= kRowCount);
    // Unsigned arithmetic wraps modulo 256 when narrowed.
    return static_cast<std::uint8_t>(std::accumulate(rows.begin(), rows.begin() + kRowCount, 0u));
}

std::string FormatBinary(std::uint8_t value)
{
    std::string bits(8, '0');
    for (int bit = 7; bit >= 0; --bit) {
        if (value & (1u << bit))
            bits[static_cast<std::size_t>(7 - bit)] = '1';
    }
    return bits;
}

std::string formatRegisterByte(std::uint8_t value)
{
    return strprintf("0x%02X", value);
}

std::string formatChecksum(std::uint8_t checksum)
{
    return strprintf("%02X", checksum);
}

bool isHexDigit(char16_t c)
{
    return hexValue(c) >= 0;
}

std::u16string padHexText(std::u16string_view text)
{
    std::u16string padded(text);
    if (padded.size() < 2)
        padded.insert(0, 2 - padded.size(), u'0');
    return padded;
}

std::optional<std::uint8_t> parseHexByte(std::u16string_view text)
{
    // The length is tested first so that short text is not indexed. Later characters are ignored:
    // "9Ez" gives 0x9E.
    if (text.size() < 2 || !isHexDigit(text[0]) || !isHexDigit(text[1]))
        return std::nullopt;
    return static_cast<std::uint8_t>(hexValue(text[0]) * 16 + hexValue(text[1]));
}

} // namespace pelmora
