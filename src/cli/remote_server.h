// SPDX-License-Identifier: MIT
#pragma once

#include "base/result.h"
#include "remote/access_policy.h"
#include "served_client.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelmora::cli {

// The remote-control port on a TCP socket: newline-terminated program
// messages in, one answer line each out. Lets clients in as the access
// policy says (a refused one is closed at once) and serves each through the
// engine on `kit`, all on the one thread that runs `io`. Destroy it only
// once `io` has stopped running.
class RemoteServer {
public:
    // What the server has to say that is no failure: refused and dropped clients.
    using Log = std::function<void(const std::string& text)>;

    RemoteServer(asio::io_context& io, remote::RemoteKit& kit, remote::EngineInfo info,
                 remote::AccessPolicy policy, Log log, ClientLimits limits = {});

    // Binds the address and accepts clients from then on: the address bound
    // (with the port the system chose for port 0), or why not.
    [[nodiscard]] Result<remote::ListenAddress> listen(const remote::ListenAddress& address);

private:
    void accept();
    void admit(asio::ip::tcp::socket socket);
    void forget(ServedClient& client, const std::string& why);

    asio::ip::tcp::acceptor m_acceptor;
    remote::RemoteKit& m_kit;
    remote::EngineInfo m_info;
    remote::AccessPolicy m_policy;
    Log m_log;
    ClientLimits m_limits;
    std::vector<std::shared_ptr<ServedClient>> m_clients;
};

} // namespace pelmora::cli
