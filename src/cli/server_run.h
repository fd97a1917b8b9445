// SPDX-License-Identifier: MIT
#pragma once

#include "board_commands.h"
#include "remote_client.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::cli {

// How long the tool waits for a server: to connect, and for each answer (a
// lock check takes a few seconds).
inline constexpr std::chrono::seconds kConnectDeadline{10};
inline constexpr std::chrono::seconds kAnswerDeadline{30};

// A command run through a server instead of on the controllers: the
// connection, the command's arguments, and where its failures go.
struct ServerRun {
    RemoteClient& client;
    StreamMessageSink& messages;
    const CommandArgs& args;
    std::string address; // "127.0.0.1:5025", for messages
};

// Sends `commands` as one program message with the error queue read after
// them, and returns the answers of its `queries` queries. Nothing when an
// error came back (each is shown as a failure) or the exchange failed.
[[nodiscard]] std::optional<std::vector<std::string>> askServer(ServerRun& run, const std::string& commands,
                                                                std::size_t queries);

} // namespace pelmora::cli
