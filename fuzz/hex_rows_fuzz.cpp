// SPDX-License-Identifier: MIT
// Hex bytes as pelmora-cli write and the image commands take them: what is
// accepted prints and parses back the same, and rows are fifteen bytes, or
// sixteen as `rows` prints them, of which the read-only last is left out.
#include "cli/row_bytes.h"
#include "fuzz_input.h"

#include <algorithm>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pelmora;
    const std::vector<std::string> words = fuzz::words(data, size);
    const auto bytes = cli::parseHexBytes(words);
    const auto rows = cli::parseRowBytes(words);
    const bool rowCount =
        bytes.value && (bytes.value->size() == kRowCount || bytes.value->size() == kRowImageSize);
    fuzz::require(rows.value.has_value() == rowCount,
                  "rows accepted other than as fifteen or sixteen hex bytes");
    if (!bytes.value)
        return 0;
    if (rows.value)
        fuzz::require(std::equal(rows.value->begin(), rows.value->end(), bytes.value->begin()),
                      "rows differ from the bytes given");

    std::string printed;
    for (const std::uint8_t byte : *bytes.value) {
        char text[4];
        std::snprintf(text, sizeof text, "%02x ", byte);
        printed += text;
    }
    const auto again = cli::parseHexBytes(std::vector<std::string>{printed});
    fuzz::require(again.value == bytes.value, "printed bytes parse back differently");
    return 0;
}
