// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "chip/channel_plans.h"
#include "engine_info.h"
#include "remote_kit.h"
#include "scpi_errors.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::remote {

// How one command ended: an answer (queries), nothing, or an error for the queue.
struct Outcome {
    std::optional<std::string> response;
    ScpiFault fault;

    [[nodiscard]] static Outcome answer(std::string text) { return {std::move(text), {}}; }
    [[nodiscard]] static Outcome done() { return {}; }
    [[nodiscard]] static Outcome fail(ScpiError error, std::string detail = {})
    {
        return {std::nullopt, {error, std::move(detail)}};
    }
};

// A client's IEEE 488.2 registers and error queue.
struct ClientStatus {
    ErrorQueue errors;
    std::uint8_t eventStatus = 0;       // ESR
    std::uint8_t eventStatusEnable = 0; // ESE
    std::uint8_t serviceEnable = 0;     // SRE

    void record(ScpiFault fault);
    // STB: error queue not empty (bit 2), ESR & ESE (bit 5), summary (bit 6).
    [[nodiscard]] std::uint8_t statusByte() const;
};

// What a command runs with. It ends by calling `finish` exactly once, at once
// or later (a command that waits for records). A command that uses the
// links may run on their thread: it leaves `status` alone.
struct Call {
    RemoteKit& kit;
    const EngineInfo& info;
    ClientStatus& status;                    // commands that do not use the links
    ChipType chip;                           // board commands: the board of the header
    std::span<const std::string> parameters; // as written, quotes kept
    std::function<void(Outcome)> finish;
};

using Handler = void (*)(Call& call);

// One header of the command set. `pattern` is the header in SCPI's notation
// (long form, short form in upper case, optional nodes in brackets);
// board commands leave out their first node, which is RX or TX.
struct ScpiCommand {
    std::string_view pattern;
    bool query;
    Handler handler;
    std::string_view parameters; // for the help: "<name>,<value>"; empty: none
    bool usesLink = true;        // waits until the links are free
};

[[nodiscard]] std::span<const ScpiCommand> commonCommands();
[[nodiscard]] std::span<const ScpiCommand> systemCommands();
// Under RX: and TX:.
[[nodiscard]] std::span<const ScpiCommand> boardCommands();
[[nodiscard]] std::span<const ScpiCommand> kitCommands();

// Every header the engine knows, board commands under both boards, queries
// with their "?": what SYSTem:HELP:HEADers? lists.
[[nodiscard]] std::vector<std::string> commandHeaders();

// Parameter helpers shared by the commands. Each returns the fault to report
// when the parameters are not as the command takes them.
[[nodiscard]] std::optional<Outcome> expectParameters(const Call& call, std::size_t least, std::size_t most);

// A channel given as PLAN,INDEX (CHANnel) or as a frequency (FREQuency).
struct ChannelArgument {
    const Channel* channel = nullptr;
    std::optional<Outcome> fault;
};
[[nodiscard]] ChannelArgument planChannelParameters(const Call& call);
[[nodiscard]] ChannelArgument frequencyParameter(const Call& call);

} // namespace pelmora::remote
