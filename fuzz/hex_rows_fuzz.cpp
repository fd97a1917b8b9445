// SPDX-License-Identifier: MIT
// Hex bytes as pelmora-cli write and the image commands take them: what is
// accepted prints and parses back the same, and rows are exactly fifteen.
#include "cli/row_bytes.h"
#include "fuzz_input.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pelmora;
    const std::vector<std::string> words = fuzz::words(data, size);
    const auto bytes = cli::parseHexBytes(words);
    const auto rows = cli::parseRowBytes(words);
    fuzz::require(rows.value.has_value() == (bytes.value && bytes.value->size() == kRowCount),
                  "rows accepted other than as fifteen hex bytes");
    if (!bytes.value)
        return 0;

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
