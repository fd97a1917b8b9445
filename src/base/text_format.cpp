// SPDX-License-Identifier: MIT
#include "base/text_format.h"

#include <cstdarg>
#include <cstdio>

namespace pelmora {

// Formats printf text in two passes, one to measure and one to write, and spells bytes as
// lower-case hex. Both hex forms share one loop; the spaced form only drops the last space.
std::string strprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring call uses up the list it is given, so it gets a copy and args stays fresh for
    // the writing call.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(length > 0 ? static_cast<std::size_t>(length) : 0U, '\0');
    if (length > 0)
        std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

std::string traceBytes(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const auto b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
        out += ' ';
    }
    return out;
}

std::string spacedHex(std::span<const std::uint8_t> bytes)
{
    std::string out = traceBytes(bytes);
    if (!out.empty())
        out.pop_back();
    return out;
}

} // namespace pelmora
