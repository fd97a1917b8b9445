// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "emu/board_kind.h"
#include "link/discovery_report.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace pelmora {

// What the shared options asked for, as parsed. Fault texts stay unresolved
// until the session opens, because they name boards of the --simulate list.
struct SessionOptions {
    bool simulate = false;
    std::vector<emu::BoardKind> simulatedBoards{emu::BoardKind::Receiver, emu::BoardKind::Transmitter};
    // None: the default state directory.
    std::optional<std::filesystem::path> simState;
    std::vector<std::string> simFaults;
    std::uint16_t vendorId = kDefaultControllerVendorId;
    std::optional<std::string> wireLog;
    bool trace = false;
    ControllerChoice choice; // --rx-serial, --tx-serial
};

// Adds --simulate[=LIST], --sim-state DIR, --sim-fault BOARD:KIND[@SECONDS]
// (repeatable), --vendor-id HEX, --rx-serial SERIAL, --tx-serial SERIAL,
// --wire-log FILE and --trace to app, in the option group kSessionGroup. Bad
// values and simulation options without --simulate fail the parse.
inline constexpr const char* kSessionGroup = "Device options";
void addSessionOptions(CLI::App& app, SessionOptions& options);

} // namespace pelmora
