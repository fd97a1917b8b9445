// SPDX-License-Identifier: MIT
#pragma once

#include "board_commands.h"
#include "link/board_listener.h"
#include "link/controller_session.h"

#include <optional>

namespace pelmora::cli {

// Keeps the last of each result the command set hands on for one board.
struct BoardResults final : BoardListener {
    void ChipRowsRcvd(const RowImage& image) override { rows = image; }
    void DirtyRcvd(bool flag) override { dirty = flag; }
    void SerialNumberRcvd(const SerialNumberRecord& record) override { serial = record; }
    void FirmwareVersionRcvd(const FirmwareVersionRecord& record) override { firmware = record; }
    void ADValuesRcvd(const ADRecord& record) override { analog = record; }

    std::optional<RowImage> rows;
    std::optional<bool> dirty;
    std::optional<SerialNumberRecord> serial;
    std::optional<FirmwareVersionRecord> firmware;
    std::optional<ADRecord> analog;
};

// Runs a piece of the command set with a listener on the board, and returns
// what reached it.
template <class Commands> BoardResults collect(CommandRun& run, ChipType chip, Commands commands)
{
    BoardResults results;
    run.session.setListener(chip, &results);
    commands();
    run.session.setListener(chip, nullptr);
    return results;
}

// One poll of the board's analog record. The poll drops a missing or stray
// reply quietly; for a command it is the whole answer, so that is reported.
std::optional<ADRecord> pollOnce(CommandRun& run, ChipType chip);

} // namespace pelmora::cli
