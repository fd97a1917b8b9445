// SPDX-License-Identifier: MIT
#pragma once

#include "remote/remote_connection.h"

#include <asio/ip/tcp.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace pelmora::cli {

// What one client may hold of the server.
struct ClientLimits {
    remote::InputLimits input;
    std::size_t unsentBytes = 1024 * 1024; // answers it has not read yet
};

// One client of the remote-control port: its socket and its connection to
// the engine. Reading stops while the engine holds back too many of its
// lines; answers go out as its socket takes them, and a client that leaves
// more than the limit unread is dropped, so a slow client never holds up
// the others.
class ServedClient : public std::enable_shared_from_this<ServedClient> {
public:
    // Told once, from the loop, when the client has gone: why it was
    // dropped, or nothing when it left.
    using Gone = std::function<void(ServedClient& client, const std::string& why)>;

    ServedClient(asio::ip::tcp::socket socket, std::string peer, remote::RemoteKit& kit,
                 const remote::EngineInfo& info, const ClientLimits& limits, Gone gone);

    void start();
    // Closes the socket; the engine's connection goes with it, so nothing
    // the client left pending runs later.
    void close(const std::string& why = {});
    [[nodiscard]] const std::string& peer() const { return m_peer; }

private:
    void read();
    void readIfRoom();
    void send(std::string bytes);
    void write();

    asio::ip::tcp::socket m_socket;
    std::string m_peer;
    remote::EngineInfo m_info;
    std::size_t m_unsentLimit;
    Gone m_gone;
    std::unique_ptr<remote::RemoteConnection> m_connection;
    std::array<char, 4096> m_input{};
    std::string m_writing; // handed to the socket
    std::string m_unsent;  // waiting for that write to end
    bool m_reading = false;
    bool m_paused = false; // the engine holds too many lines
    bool m_closed = false;
};

} // namespace pelmora::cli
