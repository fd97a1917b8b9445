// SPDX-License-Identifier: MIT
#pragma once

#include "base/result.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora::files {

// A JSON document read from a file, with the numbers that are not plain
// whole numbers (a fraction, an exponent, too large for 64 bits) as the file
// wrote them, so that a message can quote "1e29" rather than "1e+29".
struct JsonDocument {
    nlohmann::json value;
    std::map<std::string, std::string> writtenNumbers; // by JSON pointer ("/rx/autoBand")

    // The value at `pointer` as the file wrote it; "null" where there is none.
    [[nodiscard]] std::string writtenAs(const std::string& pointer) const;
};

// Parses the whole text, refusing what a lenient parser lets through: a NUL
// byte (which would end the text early), a key given twice in one object
// (which would make the last one win), and nesting deeper than `maxDepth`.
// A syntax error names its line and column. "-0" is read as 0. The error is
// a phrase that follows a colon.
[[nodiscard]] Result<JsonDocument> parseStrictJson(std::string_view text, int maxDepth);

} // namespace pelmora::files
