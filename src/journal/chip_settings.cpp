// SPDX-License-Identifier: MIT
#include "journal/chip_settings.h"

#include <algorithm>

namespace pelmora {

// Carries journal entries over into chip settings and finds what a board has lost. lastSent picks
// the entry to measure against, lostSettings takes the state after it through settingsAfter and
// lets changedFields name the differences.
std::optional<ChipSettings> settingsAfter(const JournalEntry& entry, std::uint8_t autoBandNow)
{
    if (!entry.rowsAfter)
        return std::nullopt;
    return ChipSettings{*entry.rowsAfter, entry.autoBandAfter.value_or(autoBandNow)};
}

std::optional<ChipSettings> settingsBefore(const JournalEntry& entry, std::uint8_t autoBandNow)
{
    if (!entry.rowsBefore)
        return std::nullopt;
    return ChipSettings{*entry.rowsBefore, entry.autoBandBefore.value_or(autoBandNow)};
}

const JournalEntry* lastSent(const std::vector<JournalEntry>& newestFirst)
{
    const auto last = std::ranges::find_if(
        newestFirst, [](const JournalEntry& entry) { return entry.rowsAfter.has_value(); });
    // Points into the caller's vector, so it holds only while that vector lives unchanged.
    return last == newestFirst.end() ? nullptr : &*last;
}

std::optional<LostSettings> lostSettings(ChipType chip, const JournalEntry& last, const ChipSettings& now)
{
    const std::optional<ChipSettings> sent = settingsAfter(last, now.autoBand);
    // A flag the entry lacks was filled from `now`, so it cannot count as lost; the rows alone
    // decide then.
    if (!sent || *sent == now)
        return std::nullopt;
    return LostSettings{last.unixMs, last.source, *sent,
                        changedFields(chip, now.rows, now.autoBand, sent->rows, sent->autoBand)};
}

} // namespace pelmora
