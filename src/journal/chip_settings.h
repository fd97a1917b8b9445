// SPDX-License-Identifier: MIT
#pragma once

#include "journal/journal_entry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pelmora {

// A chip's rows 0 .. 14 and its automatic band flag: what a panel commits.
struct ChipSettings {
    SendImage rows{};
    std::uint8_t autoBand = 0;

    bool operator==(const ChipSettings&) const = default;
};

// The settings a journal entry left on the chip, or found there before it;
// a flag the journal did not know is taken as `autoBandNow`. Nothing where
// the journal does not know the rows.
[[nodiscard]] std::optional<ChipSettings> settingsAfter(const JournalEntry& entry, std::uint8_t autoBandNow);
[[nodiscard]] std::optional<ChipSettings> settingsBefore(const JournalEntry& entry, std::uint8_t autoBandNow);

// The newest entry of a board's journal (newest first) that knows the rows
// it left: what was last sent to the board. Nothing in a journal without one.
[[nodiscard]] const JournalEntry* lastSent(const std::vector<JournalEntry>& newestFirst);

// What a board holds that differs from the settings last sent to it.
struct LostSettings {
    std::int64_t sentUnixMs = 0; // when they were sent
    ChangeSource sentBy = ChangeSource::Panel;
    ChipSettings sent{};               // to send back
    std::vector<FieldChange> fields{}; // each field: what the board holds -> what was sent
};

// What the board lost since `last` was sent, now that it holds `now`;
// nothing when it holds what was sent.
[[nodiscard]] std::optional<LostSettings> lostSettings(ChipType chip, const JournalEntry& last,
                                                       const ChipSettings& now);

} // namespace pelmora
