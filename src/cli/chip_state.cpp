// SPDX-License-Identifier: MIT
#include "chip_state.h"

#include "journal/journal.h"
#include "link/controller_session.h"

#include <algorithm>

namespace pelmora::cli {

// Reads a chip's rows and then its flag into one ChipSettings, told to the journal only when both
// reads succeed, and sends such a state back in the same order.
std::optional<ChipSettings> readChipState(CommandRun& run, ChipType chip)
{
    const std::optional<RowImage> rows = run.session.ReadRows(chip);
    if (!rows)
        return std::nullopt;
    const std::optional<std::uint16_t> autoBand = run.session.readAutoSynthBand(chip);
    if (!autoBand)
        return std::nullopt;
    ChipSettings state;
    // Row 15 is read-only, so only rows 0 to 14 are kept.
    std::copy_n(rows->begin(), kRowCount, state.rows.begin());
    // Any non-zero reading becomes 1.
    state.autoBand = *autoBand != 0 ? 1 : 0;
    if (run.journal != nullptr)
        run.journal->readBack(chip, state.rows, state.autoBand);
    return state;
}

Committed sendChipState(CommandRun& run, ChipType chip, const ChipSettings& state)
{
    if (!run.session.SendRows(chip, state.rows))
        return Committed::Nothing;
    return run.session.setAutoSynthBand(chip, state.autoBand) ? Committed::All : Committed::RowsOnly;
}

} // namespace pelmora::cli
