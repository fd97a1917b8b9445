// SPDX-License-Identifier: MIT
#include "commit_boards.h"

#include "session/stream_sinks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pelmora::cli {
namespace {

// Sends settings to boards in turn and, when that ends unevenly, tells the user what each one got.
// commitBoards asks its callback for a board's target state, hands it to sendChipState and records
// one Committed value per board; committedText turns those values into the words of the closing
// message.
std::string committedText(Committed committed)
{
    switch (committed) {
    case Committed::NotTried:
        return "not applied (left alone once the other had failed)";
    case Committed::NotRead:
        return "not applied (reading it failed)";
    case Committed::Nothing:
        return "not applied (writing its rows failed)";
    case Committed::RowsOnly:
        return "rows applied, band flag not (writing it failed)";
    case Committed::All:
        return "applied";
    }
    return {};
}

} // namespace

std::vector<ChipType> boardsOf(const CommandArgs& args)
{
    if (args.bothBoards)
        return {eCT_RX, eCT_TX};
    return {args.chip};
}

bool commitBoards(CommandRun& run, std::span<const ChipType> chips, const CommitOf& commitOf)
{
    std::vector<Committed> outcomes(chips.size(), Committed::NotTried);
    for (std::size_t i = 0; i < chips.size(); ++i) {
        if (chips.size() > 1)
            run.messages.setBoard(std::string(boardName(chips[i])));
        const std::optional<ChipSettings> state = commitOf(chips[i]);
        outcomes[i] = state ? sendChipState(run, chips[i], *state) : Committed::NotRead;
        // Boards after this one keep the NotTried they started with, and the closing message
        // reports them so.
        if (outcomes[i] != Committed::All)
            break;
    }
    run.messages.setBoard({});
    const bool all = std::ranges::all_of(outcomes, [](Committed c) { return c == Committed::All; });
    // A lone board with RowsOnly still goes on to the message, since its rows changed while its
    // flag did not.
    if (all || (chips.size() == 1 && outcomes[0] != Committed::RowsOnly))
        return all; // one board that took nothing: its failure says it all
    std::string text;
    for (std::size_t i = 0; i < chips.size(); ++i)
        text +=
            (i == 0 ? "" : "; ") + std::string(controllerName(chips[i])) + ": " + committedText(outcomes[i]);
    run.messages.show(text);
    return false;
}

} // namespace pelmora::cli
