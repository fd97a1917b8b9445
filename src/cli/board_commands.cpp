// SPDX-License-Identifier: MIT
#include "board_commands.h"

#include "base/sinks.h"
#include "base/text_format.h"
#include "board_output.h"
#include "catalogs.h"
#include "chip/chip_fields.h"
#include "emu/virtual_backend.h"
#include "field_commands.h"
#include "journal_commands.h"
#include "link/code_page.h"
#include "link/controller_session.h"
#include "link/discovery_report.h"
#include "link/records.h"
#include "profile_commands.h"
#include "serve_command.h"
#include "server_commands.h"
#include "session/session_resources.h"
#include "session/stream_sinks.h"
#include "watch_command.h"

#include <array>

namespace pelmora::cli {

namespace {

// A device text for people: UTF-8, control characters escaped.
std::string shownText(const std::string& utf8)
{
    return escapeControls(utf8);
}

// Who holds a controller, as list shows it: "pelmora (PID 4242) 127.0.0.1:5025".
std::string holderText(const std::optional<OwnerLine>& owner)
{
    // The controller is still shown as held when its holder is not known; only the name is
    // missing.
    if (!owner)
        return "another program";
    // The remote address is optional, and the joining space is added only with it, so the text has
    // no trailing blank.
    return owner->remote.empty() ? ownerName(*owner) : ownerName(*owner) + ' ' + owner->remote;
}

// The same facts as holderText, for scripts. Both returns carry the same three keys, so a reader
// can look up program, pid and remote without first testing that they exist; what is not known is
// null.
nlohmann::json holderJson(const std::optional<OwnerLine>& owner)
{
    if (!owner)
        return {{"program", nullptr}, {"pid", nullptr}, {"remote", nullptr}};
    // An empty remote becomes null, not an empty string, so that it reads the same as in the case
    // without an owner.
    return {{"program", owner->program},
            {"pid", owner->pid},
            {"remote", owner->remote.empty() ? nlohmann::json() : nlohmann::json(owner->remote)}};
}

// Every controller with our vendor id, whether or not it is the one a
// command would use, and those another program holds (their board is not
// known: they were not asked); what kept the others from use is a warning,
// or the error when nothing usable is attached.
CommandOutput list(CommandRun& run)
{
    const DiscoveryReport& report = run.session.discoveryReport();
    CommandOutput output;
    output.json["controllers"] = nlohmann::json::array();
    // Cleared only by a controller that has no problem at all. One held by another program is
    // listed but does not count as usable, so a lone held controller still leads to the "Neither
    // Rx nor Tx" message.
    bool nothingUsable = true;
    for (const DiscoveredInterface& found : report.found) {
        // This block has no continue of its own: InUse is a problem too, so the test below ends
        // the round. Without that test a held controller would be listed a second time as a usable
        // board.
        if (found.problem == DiscoveryProblem::InUse) {
            output.lines.push_back("in use\t#" + std::to_string(found.device) + '\t' + shownText(found.path) +
                                   '\t' + holderText(found.owner));
            output.json["controllers"].push_back(
                {{"device", found.device}, {"path", found.path}, {"inUse", holderJson(found.owner)}});
        }
        if (found.problem)
            continue;
        nothingUsable = false;
        // A missing serial number or firmware version becomes an empty string, so the
        // tab-separated line keeps its five columns and the JSON object its keys.
        const std::string_view board = found.boardType == kBoardTypeReceiver ? "rx" : "tx";
        const std::string serial = found.serial ? serialTextUtf8(*found.serial) : "";
        const std::string firmware = found.firmware ? firmwareVersionText(*found.firmware) : "";
        output.lines.push_back(std::string(board) + '\t' + std::to_string(found.device) + '\t' +
                               shownText(found.path) + '\t' + shownText(serial) + "\tFW " + firmware);
        // The serial goes in without the escaping that the printed line gets; the JSON writer
        // escapes control characters itself.
        output.json["controllers"].push_back({{"board", board},
                                              {"device", found.device},
                                              {"path", found.path},
                                              {"serial", serial},
                                              {"firmware", firmware}});
    }
    if (nothingUsable)
        run.messages.show("Neither Rx nor Tx Devices Detected");
    // Sets how the findings below count. With one usable board and one held by another program,
    // the held one is only a warning; with none usable, the same finding is an error.
    run.messages.setWarning(!nothingUsable);
    for (const std::string& finding :
         discoveryFindings(report, run.session.choice(), run.resources.vendorId()))
        run.messages.show(finding);
    // The sink outlives this command, so the warning mode is switched off again. Left on, later
    // failures would pass as warnings.
    run.messages.setWarning(false);
    return output;
}

// Reads the two records separately, so one that fails does not keep the other from being shown; a
// missing record is replaced by a default one. The serial text is converted from the device's code
// page first, because the JSON library refuses to write strings that are not valid UTF-8.
CommandOutput identity(CommandRun& run)
{
    const ChipType chip = run.args.chip;
    const std::optional<SerialNumberRecord> serial = run.session.ReadSerialNumber(chip);
    const std::optional<FirmwareVersionRecord> firmware = run.session.ReadFirmwareVersion(chip);
    return identityOutput({codePageToUtf8(run.session.serialText(chip)),
                           hardwareIdText(serial.value_or(SerialNumberRecord{})),
                           firmwareVersionText(firmware.value_or(FirmwareVersionRecord{}))});
}

// Gives output even when the read brings no image: a default RowImage then takes its place. An
// image in the output is therefore no proof by itself that the read succeeded.
CommandOutput rows(CommandRun& run)
{
    return rowsOutput(run.session.ReadRows(run.args.chip).value_or(RowImage{}));
}

// The rows were parsed and checked before the session was opened, so they go out as they stand.
// The empty result means that success prints nothing.
CommandOutput write(CommandRun& run)
{
    run.session.SendRows(run.args.chip, run.args.rows);
    return {};
}

// Passes no rows: what is kept is what the controller side already has. New values must therefore
// be sent with write or set before save can keep them.
CommandOutput save(CommandRun& run)
{
    run.session.SaveToNVRAM(run.args.chip);
    return {};
}

// The counterpart of save. It takes no rows either, and rows written but not saved are replaced by
// the saved ones.
CommandOutput reload(CommandRun& run)
{
    run.session.ReloadRows(run.args.chip);
    return {};
}

CommandOutput dirty(CommandRun& run)
{
    return dirtyOutput(run.session.ReadDirty(run.args.chip).value_or(false));
}

CommandOutput autoBand(CommandRun& run)
{
    // Tests whether a value was given, not what it is: "autoband rx 0" has a value and clears the
    // flag, while "autoband rx" has none and reads it.
    if (run.args.autoBand) {
        run.session.setAutoSynthBand(run.args.chip, *run.args.autoBand);
        // Reports the value asked for; the flag is not read back.
        return autoBandOutput(*run.args.autoBand, true);
    }
    return autoBandOutput(run.session.getAutoSynthBand(run.args.chip), false);
}

// One poll through pollOnce, which has already reported a missing record. The result is then left
// empty, and adding a message here would report the same failure twice.
CommandOutput analog(CommandRun& run)
{
    const std::optional<ADRecord> record = pollOnce(run, run.args.chip);
    if (!record)
        return {};
    return analogOutput(*record);
}

CommandOutput resetCount(CommandRun& run)
{
    const std::uint16_t count = run.session.getResetCount(run.args.chip);
    // The first braces hold the lines for people, the second the members of the JSON document, so
    // the count appears as text in one and as a number in the other. The other short results here
    // are built the same way.
    return {{std::to_string(count)}, {{"resetCount", count}}};
}

// Relies on needsSimulation in this command's table entry: the simulation pointer is dereferenced
// below without a test, so the command must not be run against real controllers.
CommandOutput powerCycle(CommandRun& run)
{
    const ControllerLink& link = run.session.link(run.args.chip);
    // Kept for the message only. The board itself is looked up by its path.
    const int device = link.deviceIndex;
    // The place in the board list: an unplugged board before it is not listed.
    emu::VirtualBackend& boards = *run.resources.simulation();
    const std::optional<std::size_t> position = boards.positionOf(link.path);
    // The order matters: position is dereferenced only once it is known to hold a value. An
    // unknown path and a board that refuses the power cycle end in the same message.
    if (!position || !boards.powerCycle(*position))
        run.messages.show("power-cycle: the virtual board at #" + std::to_string(device) +
                          " has no firmware to restart");
    return {};
}

// A factory image as write takes it back, with its checksum for scripts.
CommandOutput defaults(const CommandArgs& args)
{
    // Chip and generation are the only inputs, which lets this run as an offline command without a
    // session. The hex text goes unchanged into both the line and the JSON, and the checksum is
    // taken over the same image.
    const SendImage& image = factoryDefaults(args.chip, args.generation);
    CommandOutput output;
    output.lines.push_back(spacedHex(image));
    output.json["rows"] = spacedHex(image);
    output.json["checksum"] = formatChecksum(RowChecksum(image));
    return output;
}

// When a command uses the change journal.
bool always(const CommandArgs&)
{
    return true;
}

bool settingAutoBand(const CommandArgs& args)
{
    // Reading the flag changes nothing on the board, so only a call that carries a value needs the
    // journal. A value of 0 counts as well.
    return args.autoBand.has_value();
}

bool loadingProfile(const CommandArgs& args)
{
    // Saving a profile only reads the boards; loading one sends rows and is a change to record.
    return args.profileLoad;
}

// Each entry sets either run or offline, and every other function pointer may stay null, so a
// caller must test it before use: reset-count has no throughServer, and only channel has a
// catalog. Designated initializers must follow the order of the members in Command, for instance
// throughServer before catalog and boardOptional before survey; another order does not compile.
// The array's length is deduced, so a new command needs only its entry, placed where help should
// show it.
constexpr std::array kCommands{
    Command{.name = "list",
            .summary = "List every controller found: board, device index, path, serial number, firmware",
            .arguments = CommandArguments::None,
            .run = list,
            .survey = true},
    Command{.name = "identity",
            .summary = "Show a board's serial number, hardware id and firmware version",
            .arguments = CommandArguments::Board,
            .run = identity,
            .throughServer = identityThroughServer},
    Command{.name = "rows",
            .summary = "Read the chip's 16 register rows",
            .arguments = CommandArguments::Board,
            .run = rows,
            .throughServer = rowsThroughServer},
    Command{.name = "write",
            .summary = "Write rows 0 to 14 to the chip",
            .arguments = CommandArguments::BoardAndRows,
            .run = write,
            .throughServer = writeThroughServer,
            .usesJournal = always},
    Command{.name = "save",
            .summary = "Keep the chip's rows in the controller's non-volatile memory",
            .arguments = CommandArguments::Board,
            .run = save,
            .throughServer = saveThroughServer,
            .usesJournal = always},
    Command{.name = "reload",
            .summary = "Load the saved rows into the chip again",
            .arguments = CommandArguments::Board,
            .run = reload,
            .throughServer = reloadThroughServer},
    Command{.name = "dirty",
            .summary = "Tell whether the rows differ from the saved ones: dirty or clean",
            .arguments = CommandArguments::Board,
            .run = dirty,
            .throughServer = dirtyThroughServer},
    Command{.name = "autoband",
            .summary = "Show the automatic synthesizer band flag, or set it to 0 or 1",
            .arguments = CommandArguments::BoardAndOptionalBit,
            .run = autoBand,
            .throughServer = autoBandThroughServer,
            .usesJournal = settingAutoBand},
    Command{.name = "ad",
            .summary = "Read the 11 analog values once",
            .arguments = CommandArguments::Board,
            .run = analog,
            .throughServer = analogThroughServer},
    Command{.name = "reset-count",
            .summary = "Show how often the controller was reset",
            .arguments = CommandArguments::Board,
            .run = resetCount},
    Command{.name = "power-cycle",
            .summary = "Switch a virtual board off and on (with --simulate)",
            .arguments = CommandArguments::Board,
            .needsSimulation = true,
            .run = powerCycle},
    Command{.name = "decode",
            .summary = "Print every field of 15 or 16 hex row bytes by name (no controller needed)",
            .arguments = CommandArguments::BoardAndHex,
            .offline = decodeRows},
    Command{.name = "fields",
            .summary = "List every field of a board's chip: range, rows, meaning, and its value when the "
                       "board is there",
            .arguments = CommandArguments::Board,
            .run = listFields,
            .throughServer = fieldsThroughServer,
            .boardOptional = true},
    Command{.name = "set",
            .summary = "Change fields by name (FIELD=VALUE ...) in the chip's rows; sends rows and band flag",
            .arguments = CommandArguments::BoardAndAssignments,
            .run = setFields,
            .throughServer = setFieldsThroughServer,
            .usesJournal = always},
    Command{.name = "channel",
            .summary = "Choose a channel: rx, tx or both, then a FREQUENCY (60.48 or 60.48GHz) or PLAN "
                       "(wigig, 11aj, 540, 500) and INDEX; without arguments, list the plans",
            .arguments = CommandArguments::BoardsAndChannel,
            .run = chooseChannel,
            .throughServer = channelThroughServer,
            .catalog = listChannels,
            .usesJournal = always},
    Command{.name = "status",
            .summary = "Show temperatures, supply voltages, synthesizer band and lock as the panel does",
            .arguments = CommandArguments::Board,
            .run = showStatus,
            .throughServer = statusThroughServer},
    Command{.name = "defaults",
            .summary =
                "Print a factory default image (gen2 or gen3) as write takes it (no controller needed)",
            .arguments = CommandArguments::BoardAndGeneration,
            .offline = defaults},
    Command{.name = "profile",
            .summary =
                "Save a board's (rx, tx) or the kit's settings to a JSON file, or load them back; loading "
                "checks the whole file first and sends rows and band flag as a panel's commit, receiver "
                "first",
            .arguments = CommandArguments::ActionBoardAndFile,
            .run = runProfile,
            .usesJournal = loadingProfile},
    Command{.name = "diff",
            .summary =
                "Show field by field where the chip differs from a reference: gen2, gen3, a profile, or "
                "the board's factory image",
            .arguments = CommandArguments::BoardAndReference,
            .run = runDiff},
    Command{.name = "history",
            .summary =
                "Show the changes sent to a board, newest first, from its change journal; --since TIME "
                "(2026-03-01T12:00:00Z, or local 2026-03-01 12:00) leaves out older ones",
            .arguments = CommandArguments::BoardAndSince,
            .run = showHistory,
            .usesJournal = always},
    Command{.name = "undo",
            .summary = "Send a board the rows and band flag it had before its Nth newest change (default 1), "
                       "as a panel's commit",
            .arguments = CommandArguments::BoardAndCount,
            .run = undoChange,
            .usesJournal = always},
    Command{.name = "restore",
            .summary = "Send a board the rows its journal last sent it, when it has lost them (a reset, a "
                       "replug): says which fields differed, or that nothing did",
            .arguments = CommandArguments::Board,
            .run = restoreRows,
            .usesJournal = always},
    Command{.name = "watch",
            .summary = "Poll the boards present and print each analog record as a line: time, board, "
                       "temperatures, rails, band and lock",
            .arguments = CommandArguments::Watch,
            .run = watchBoards,
            .streams = true},
    Command{.name = "serve",
            .summary =
                "Serve the remote-control port (SCPI over TCP, newline-terminated) on the boards until "
                "stopped",
            .arguments = CommandArguments::Serve,
            .run = serveRemote,
            .streams = true,
            .usesJournal = always},
};

} // namespace

std::optional<ADRecord> pollOnce(CommandRun& run, ChipType chip)
{
    const std::optional<ADRecord> record = run.session.PollController(chip);
    // The empty record is still returned after the message, so the caller decides what to print
    // but need not report the failure again.
    if (!record)
        run.messages.show("ReadAD: no analog record came from the " + std::string(controllerName(chip)) +
                          " controller");
    return record;
}

std::span<const Command> commands()
{
    // The view is of a constant with static storage, so callers may keep it, and the string views
    // inside it, for the whole run.
    return kCommands;
}

std::string_view boardName(ChipType chip)
{
    // Only eCT_RX is tested; any other value reads as "tx".
    return chip == eCT_RX ? "rx" : "tx";
}

std::string_view controllerName(ChipType chip)
{
    // Only a view is passed on, so the text that chipName gives must outlive this call.
    return chipName(chip);
}

} // namespace pelmora::cli
