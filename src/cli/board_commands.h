// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "chip/board_profile.h"
#include "chip/register_diff.h"
#include "chip/register_image.h"
#include "field_args.h"
#include "remote/access_policy.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {
class ControllerSession;
class Journal;
class RoutedMessageSink;
class SessionResources;
class StreamMessageSink;
} // namespace pelmora

namespace pelmora::cli {

// Every line the tool writes to stderr starts with this.
inline constexpr const char* kMessagePrefix = "pelmora-cli: ";

// watch: how often, how many rounds (0: until stopped), CSV lines.
struct WatchArgs {
    int intervalMs = 200;
    int count = 0;
    bool csv = false;
};

// A command's arguments, checked before anything is opened.
struct CommandArgs {
    ChipType chip = eCT_RX;
    SendImage rows{};                                   // write
    std::optional<std::uint8_t> autoBand;               // autoband: the value to set
    std::vector<std::uint8_t> image;                    // decode: rows 0 .. 14, maybe 15
    std::vector<FieldAssignment> assignments;           // set
    ChannelChoice channel;                              // channel
    bool bothBoards = false;                            // channel both
    BoardGeneration generation = BoardGeneration::Gen2; // defaults
    bool profileLoad = false;                           // profile: load, else save
    std::string file;                                   // profile
    KitProfile profile;                                 // profile load, checked before anything is opened
    RegisterReference reference;                        // diff
    WatchArgs watch;                                    // watch
    remote::RemotePortSettings serve;                   // serve
    std::optional<std::int64_t> since;                  // history: ms since 1970
    int count = 1;                                      // undo: the Nth newest change
};

// What a command works with. The controllers are detected and its board is
// present; failures go to messages, which keeps them. The session's messages
// pass through routed, where a remote client's command can capture them.
struct CommandRun {
    ControllerSession& session;
    SessionResources& resources;
    StreamMessageSink& messages;
    RoutedMessageSink& routed;
    const CommandArgs& args;
    // Where a command that prints as it goes writes, and in which form, and
    // where one that runs on logs what is no failure.
    std::ostream& out;
    std::ostream& err;
    bool json;
    // The boards' change journal, which hears every change sent; null, with
    // the reason, when there is nowhere to keep it.
    Journal* journal = nullptr;
    std::string journalProblem;
};

// A command's result: lines for people, members of the --json document for
// scripts.
struct CommandOutput {
    std::vector<std::string> lines;
    nlohmann::json json = nlohmann::json::object();
};

enum class CommandArguments {
    None,                // list
    Board,               // rx or tx
    BoardAndRows,        // rx or tx, then 15 hex bytes
    BoardAndOptionalBit, // rx or tx, then 0 or 1 to set
    BoardAndHex,         // rx or tx, then 15 or 16 hex bytes
    BoardAndAssignments, // rx or tx, then FIELD=VALUE ...
    BoardsAndChannel,    // rx, tx or both, then a frequency, or a plan and an index; nothing: the plans
    BoardAndGeneration,  // rx or tx, then gen2 or gen3
    ActionBoardAndFile,  // save or load, rx, tx or kit, then a file
    BoardAndReference,   // rx or tx, then maybe gen2, gen3 or a profile
    BoardAndSince,       // rx or tx; --since TIME
    BoardAndCount,       // rx or tx, then maybe N
    Watch,               // the boards present; --interval, --count, --csv
    Serve,               // --listen, --allow, --max-clients
};

struct ServerRun;

struct Command {
    std::string_view name;
    std::string_view summary;
    CommandArguments arguments;
    bool needsSimulation = false; // acts on a virtual board only
    CommandOutput (*run)(CommandRun&) = nullptr;
    // Set instead of run by a command that needs no controller.
    CommandOutput (*offline)(const CommandArgs&) = nullptr;
    // The same command through a server (--connect), for those that can.
    CommandOutput (*throughServer)(ServerRun&) = nullptr;
    // Run instead when no board is given: what the command chooses from,
    // no controller needed (channel).
    CommandOutput (*catalog)(const CommandArgs&) = nullptr;
    // Does what it can without its board, which is then only a warning (fields).
    bool boardOptional = false;
    // Examines every controller, not only the first of each kind (list).
    bool survey = false;
    // Prints its lines itself as they come; nothing is printed after it.
    bool streams = false;
    // True when, with these arguments, it sends changes or reads the journal:
    // its boards' serial numbers are read first, to find their journals.
    bool (*usesJournal)(const CommandArgs&) = nullptr;
};

// Every command of the tool, in the order help lists them.
[[nodiscard]] std::span<const Command> commands();

// One poll of the board's analog record. The poll drops a missing or stray
// reply quietly; for a command it is the whole answer, so that is reported.
[[nodiscard]] std::optional<ADRecord> pollOnce(CommandRun& run, ChipType chip);

// "rx" or "tx".
[[nodiscard]] std::string_view boardName(ChipType chip);
// "receiver" or "transmitter".
[[nodiscard]] std::string_view controllerName(ChipType chip);

} // namespace pelmora::cli
