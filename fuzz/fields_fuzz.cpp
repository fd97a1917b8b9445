// SPDX-License-Identifier: MIT
// Fields and channels by name or frequency, as pelmora-cli set and channel take them: an
// accepted assignment fits its field, so writing it and reading it back gives
// the value assigned.
#include "cli/field_args.h"
#include "fuzz_input.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pelmora;
    if (size == 0)
        return 0;
    const ChipType chip = data[0] % 2 == 0 ? eCT_RX : eCT_TX;
    const std::vector<std::string> words = fuzz::words(data + 1, size - 1);

    const auto assignments = cli::parseAssignments(chip, words);
    if (assignments.value) {
        const auto& fields = cli::boardFields(chip);
        std::vector<std::uint16_t> values(fields.size(), 0);
        for (const auto& assignment : *assignments.value) {
            const auto field =
                std::ranges::find_if(fields, [&](const NamedField& f) { return f.name == assignment.name; });
            if (field != fields.end())
                values[static_cast<std::size_t>(field - fields.begin())] = assignment.value;
        }
        const SendImage rows = cli::encodeFields(chip, values);
        fuzz::require(cli::decodeFields(chip, rows) == values, "an accepted value does not fit its field");
    }

    if (!words.empty()) {
        // A frequency alone, or a plan and an index.
        const auto channel =
            cli::parseChannel(std::span(words).first(std::min<std::size_t>(words.size(), 2)));
        fuzz::require(channel.value.has_value() != !channel.error.empty(),
                      "a channel both taken and refused");
    }
    return 0;
}
