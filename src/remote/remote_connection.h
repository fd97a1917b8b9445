// SPDX-License-Identifier: MIT
#pragma once

#include "engine_info.h"
#include "remote_kit.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pelmora::remote {

class ScpiClient;

// Input bounds of one connection.
struct InputLimits {
    std::size_t lineBytes = 64 * 1024; // one program message, terminator excluded
    std::size_t queuedLines = 64;      // lines waiting while a command waits
};

// One client of the remote-control port, between the bytes of its socket
// and the command engine: splits the input into newline-terminated lines
// (a carriage return before the newline is dropped), bounds them, feeds
// them to the engine one at a time (holding the rest back while a command
// waits) and hands back each response as bytes to send, newline included.
// Destroying it mid-command drops what was pending: the link stays free.
class RemoteConnection {
public:
    using Send = std::function<void(std::string bytes)>;

    RemoteConnection(RemoteKit& kit, const EngineInfo& info, Send send, InputLimits limits = {});
    ~RemoteConnection();
    RemoteConnection(const RemoteConnection&) = delete;
    RemoteConnection& operator=(const RemoteConnection&) = delete;

    // Bytes as they came off the socket, in any pieces.
    void received(std::string_view bytes);
    // Whether the transport should stop reading for now (too many lines wait).
    [[nodiscard]] bool saturated() const;

private:
    void pump();

    InputLimits m_limits;
    std::unique_ptr<ScpiClient> m_client;
    std::string m_partial;
    bool m_discarding = false; // the line being received is over the limit
    std::deque<std::string> m_lines;
};

} // namespace pelmora::remote
