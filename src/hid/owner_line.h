// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// Who holds a controller, or the virtual boards' state directory: the one
// line written into the lock, "PROGRAM PID [REMOTE]", for instance
// "pelmora 4242 127.0.0.1:5025". REMOTE is the address of the holder's
// remote-control port and is left out while it serves none.
struct OwnerLine {
    std::string program;
    long pid = 0;
    std::string remote;

    bool operator==(const OwnerLine&) const = default;
};

// This process, running as program, with no remote-control port yet.
[[nodiscard]] OwnerLine thisProcess(std::string program);

// The line, with its line end. A blank or control character in a word
// becomes '_', so the line always reads back as it was meant.
[[nodiscard]] std::string formatOwnerLine(const OwnerLine& owner);

// The owner a lock's contents name (its first line); nothing when they name
// none: empty, cut short, or not written by us.
[[nodiscard]] std::optional<OwnerLine> parseOwnerLine(std::string_view text);

// The holder as people are shown it: "pelmora (PID 4242)".
[[nodiscard]] std::string ownerName(const OwnerLine& owner);

// What a program that finds the thing held is told, after "... is":
// "in use by pelmora (PID 4242); reach it through its remote-control port:
// pelmora-cli --connect 127.0.0.1:5025 COMMAND", without a port "...; start
// it with --remote to share the kit, or close it", and without an owner
// "in use by another program".
[[nodiscard]] std::string inUseText(const std::optional<OwnerLine>& owner);

} // namespace pelmora
