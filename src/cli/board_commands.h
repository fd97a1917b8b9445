#pragma once

#include "link/protocol.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {
class ControllerSession;
class MessageSink;
class SessionResources;
} // namespace pelmora

namespace pelmora::cli {

// A command's arguments, checked before anything is opened.
struct CommandArgs {
    ChipType chip = eCT_RX;
    SendImage rows{};                     // write
    std::optional<std::uint8_t> autoBand; // autoband: the value to set
};

// What a command works with. The controllers are detected and its board is
// present; failures go to messages.
struct CommandRun {
    ControllerSession& session;
    SessionResources& resources;
    MessageSink& messages;
    const CommandArgs& args;
};

// A command's result: lines for people, members of the --json document for
// scripts.
struct CommandOutput {
    std::vector<std::string> lines;
    nlohmann::json json = nlohmann::json::object();
};

enum class CommandArguments {
    None,               // list
    Board,              // rx or tx
    BoardAndRows,       // rx or tx, then 15 hex bytes
    BoardAndOptionalBit // rx or tx, then 0 or 1 to set
};

struct Command {
    std::string_view name;
    std::string_view summary;
    CommandArguments arguments;
    bool needsSimulation; // acts on a virtual board only
    CommandOutput (*run)(CommandRun&);
};

// Every command of the tool, in the order help lists them.
[[nodiscard]] std::span<const Command> commands();

// "rx" or "tx".
[[nodiscard]] std::string_view boardName(ChipType chip);
// "receiver" or "transmitter".
[[nodiscard]] std::string_view controllerName(ChipType chip);

} // namespace pelmora::cli
