// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// Device texts (serial numbers) are 8-bit code-page bytes, Windows-1252;
// everything we print is UTF-8. The five bytes Windows-1252 leaves undefined
// keep their Latin-1 meaning (C1 control characters), as Windows maps them.
[[nodiscard]] std::string codePageToUtf8(std::string_view bytes);

// UTF-8 text safe for a terminal: control characters (C0, DEL, C1) become
// \xNN and a backslash \\, so a device cannot send escape sequences to it.
[[nodiscard]] std::string escapeControls(std::string_view utf8);

} // namespace pelmora
