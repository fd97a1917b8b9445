// SPDX-License-Identifier: MIT
#include "chip_state.h"

#include "board_results.h"
#include "journal/journal.h"
#include "session/stream_sinks.h"

#include <algorithm>

namespace pelmora::cli {

std::optional<ChipState> readChipState(CommandRun& run, ChipType chip)
{
    const std::size_t failures = run.messages.shown().size();
    const BoardResults results = collect(run, chip, [&] { run.session.ReadRows(chip); });
    if (!results.rows)
        return std::nullopt;
    const std::uint16_t autoBand = run.session.getAutoSynthBand(chip);
    if (run.messages.shown().size() != failures)
        return std::nullopt;
    ChipState state;
    std::copy_n(results.rows->begin(), kRowCount, state.rows.begin());
    state.autoBand = autoBand != 0 ? 1 : 0;
    if (run.journal != nullptr)
        run.journal->readBack(chip, state.rows, state.autoBand);
    return state;
}

Committed sendChipState(CommandRun& run, ChipType chip, const ChipState& state)
{
    // An action reports its own failure, and only that.
    const std::size_t failures = run.messages.shown().size();
    run.session.SendRows(chip, state.rows);
    if (run.messages.shown().size() != failures)
        return Committed::Nothing;
    run.session.setAutoSynthBand(chip, state.autoBand);
    return run.messages.shown().size() != failures ? Committed::RowsOnly : Committed::All;
}

} // namespace pelmora::cli
