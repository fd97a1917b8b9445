// SPDX-License-Identifier: MIT
#include "field_commands.h"

#include "board_output.h"
#include "chip/channel_plans.h"
#include "chip_state.h"
#include "commit_boards.h"
#include "field_args.h"
#include "link/controller_session.h"
#include "session/stream_sinks.h"

#include <algorithm>

namespace pelmora::cli {
namespace {

// Reads a chip's settings as field values, changes some by name and commits the result, for one
// board or both. setFields and chooseChannel share one path: commitBoards calls their lambda for a
// board, which runs readChip, assign and stateOf and returns the state to send. decodeRows works
// on the rows in args alone, and showStatus prints one polled record. A command that fails at a
// board returns an empty output.
struct ChipRows {
    std::vector<std::uint16_t> values;
    std::uint8_t autoBand = 0;
};

// The chip's fields and flag as they are now; nothing when a read failed
// (the command set has said why).
std::optional<ChipRows> readChip(CommandRun& run, ChipType chip)
{
    const std::optional<ChipSettings> state = readChipState(run, chip);
    if (!state)
        return std::nullopt;
    return ChipRows{decodeFields(chip, state->rows), state->autoBand};
}

// The name must be autoBand or a field of this chip, spelled exactly as in its table: one not
// found would index past the end of values. parseAssignments ensures this by storing the matched
// name, not the word typed.
void assign(ChipType chip, ChipRows& chipRows, const FieldAssignment& assignment)
{
    if (assignment.name == kAutoBandField) {
        chipRows.autoBand = static_cast<std::uint8_t>(assignment.value);
        return;
    }
    const std::vector<NamedField>& fields = boardFields(chip);
    const auto field =
        std::ranges::find_if(fields, [&](const NamedField& f) { return f.name == assignment.name; });
    chipRows.values[static_cast<std::size_t>(field - fields.begin())] = assignment.value;
}

ChipSettings stateOf(ChipType chip, const ChipRows& chipRows)
{
    return {encodeFields(chip, chipRows.values), chipRows.autoBand};
}

} // namespace

CommandOutput decodeRows(const CommandArgs& args)
{
    CommandOutput output;
    const std::vector<NamedField>& fields = boardFields(args.chip);
    const std::vector<std::uint16_t> values = decodeFields(args.chip, args.image);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string name(fields[i].name);
        output.lines.push_back(name + "=" + std::to_string(values[i]));
        output.json["fields"][name] = values[i];
    }
    return output;
}

CommandOutput setFields(CommandRun& run)
{
    // Its failures are among the messages: nothing else to print.
    (void)commitBoards(run, boardsOf(run.args), [&run](ChipType chip) -> std::optional<ChipSettings> {
        // encodeFields rebuilds all the rows, so the current values are read first: fields the
        // command does not name keep what this board holds. Each board is read for itself, as the
        // two may differ.
        std::optional<ChipRows> chipRows = readChip(run, chip);
        if (!chipRows)
            return std::nullopt;
        // Applied in the order given, so the last of two assignments to one field wins.
        for (const FieldAssignment& assignment : run.args.assignments)
            assign(chip, *chipRows, assignment);
        return stateOf(chip, *chipRows);
    });
    return {};
}

// As a panel's Synth Freq list in Normal mode: the channel's code and band,
// automatic band on. Both boards: the receiver first, as Sync from its panel.
CommandOutput chooseChannel(CommandRun& run)
{
    const Channel& channel =
        planTable(run.args.channel.planId).channels[static_cast<std::size_t>(run.args.channel.index)];
    const bool committed =
        commitBoards(run, boardsOf(run.args), [&](ChipType chip) -> std::optional<ChipSettings> {
            std::optional<ChipRows> chipRows = readChip(run, chip);
            if (!chipRows)
                return std::nullopt;
            // These names do not pass through parseAssignments, so they must match entries in the
            // field tables of both chips.
            assign(chip, *chipRows, {"synthFreq", channel.code});
            assign(chip, *chipRows, {"synthBand", channel.band});
            chipRows->autoBand = 1;
            return stateOf(chip, *chipRows);
        });
    if (!committed)
        return {};
    return channelOutput(run.args, run.args.channel);
}

CommandOutput showStatus(CommandRun& run)
{
    const std::optional<ADRecord> record = pollOnce(run, run.args.chip);
    if (!record)
        return {};
    return statusOutput(*record);
}

} // namespace pelmora::cli
