// SPDX-License-Identifier: MIT
#pragma once

#include "base/change_observer.h"
#include "base/protocol.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// What one entry records: rows sent, the band flag sent, or a save to
// non-volatile memory.
enum class ChangeKind : std::uint8_t { Rows, AutoBand, Save };

// A field as chip/'s tables name it ("autoBand" for the flag, "spare bits
// row N" for bits no field covers), with its value before and after.
struct FieldChange {
    std::string field{};
    std::uint16_t before = 0;
    std::uint16_t after = 0;

    bool operator==(const FieldChange&) const = default;
};

// One line of a board's journal. Rows and flag are as the journal knew them
// (from the last send or read-back), so the fields changed are listed only
// where the state before was known; a save records what it kept.
struct JournalEntry {
    std::int64_t unixMs = 0;
    ChipType chip = eCT_RX;
    std::string serial{};
    ChangeSource source = ChangeSource::Panel;
    ChangeKind kind = ChangeKind::Rows;
    std::vector<FieldChange> fields{};
    std::optional<SendImage> rowsBefore{};
    std::optional<SendImage> rowsAfter{};
    std::optional<std::uint8_t> autoBandBefore{};
    std::optional<std::uint8_t> autoBandAfter{};

    bool operator==(const JournalEntry&) const = default;
};

// "panel", "editor", "normal-op-constants", "profile", "sync", "pelmora-cli",
// "remote", "undo", "restore".
[[nodiscard]] std::string_view sourceName(ChangeSource source);
// "rows", "autoBand", "save".
[[nodiscard]] std::string_view kindName(ChangeKind kind);

// The entry as one line of JSON, ending in '\n'.
[[nodiscard]] std::string entryLine(const JournalEntry& entry);
// The entry a line holds; nothing for a line that is no valid entry.
[[nodiscard]] std::optional<JournalEntry> parseEntryLine(std::string_view line);

// The fields that differ from the rows and flag before to those after, in
// the chip's field order, then the spare bits, the flag last (compared only
// where both flags are known).
[[nodiscard]] std::vector<FieldChange> changedFields(ChipType chip, const SendImage& rowsBefore,
                                                     std::optional<std::uint8_t> autoBandBefore,
                                                     const SendImage& rowsAfter,
                                                     std::optional<std::uint8_t> autoBandAfter);

} // namespace pelmora
