// SPDX-License-Identifier: MIT
#include "remote_server.h"

#include <algorithm>

namespace pelmora::cli {

// Listens on a TCP address and keeps the list of clients being served. One accept is pending at a
// time: its handler passes the socket to admit, which asks the policy and starts a ServedClient,
// and then accepts again. A client reports its end through a callback to forget, which takes it
// off the list. The handlers run only while the caller runs io.
RemoteServer::RemoteServer(asio::io_context& io, remote::RemoteKit& kit, remote::EngineInfo info,
                           remote::AccessPolicy policy, Log log, ClientLimits limits)
    : m_acceptor(io), m_kit(kit), m_info(std::move(info)), m_policy(std::move(policy)), m_log(std::move(log)),
      m_limits(limits)
{
}

Result<remote::ListenAddress> RemoteServer::listen(const remote::ListenAddress& address)
{
    std::error_code error;
    // A host that does not parse sets the error, and the steps below are then skipped, so the
    // first failure is the one reported.
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(address.host, error), address.port);
    // A server started again at once finds its port free, though the last
    // one's connections linger in TIME_WAIT.
    if (!error)
        m_acceptor.open(endpoint.protocol(), error);
    if (!error)
        m_acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error)
        m_acceptor.bind(endpoint, error);
    if (!error)
        m_acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        std::error_code ignored;
        // An acceptor left open would make the next listen fail at its open step.
        m_acceptor.close(ignored);
        return {std::nullopt, "cannot listen on " + address.text() + ": " + error.message()};
    }
    accept();
    // Asked of the socket, because for port 0 the address passed in does not hold the port in use.
    return {remote::ListenAddress{address.host, m_acceptor.local_endpoint().port()}, {}};
}

void RemoteServer::accept()
{
    m_acceptor.async_accept([this](std::error_code error, asio::ip::tcp::socket socket) {
        // Closing the acceptor ends the pending accept this way; returning breaks the chain.
        if (error == asio::error::operation_aborted)
            return;
        if (error)
            m_log("a client could not be accepted: " + error.message());
        else
            admit(std::move(socket));
        // Also after an error, so one failed accept does not end the listening.
        accept();
    });
}

void RemoteServer::admit(asio::ip::tcp::socket socket)
{
    std::error_code error;
    const asio::ip::tcp::endpoint peer = socket.remote_endpoint(error);
    if (error)
        return; // it has gone already
    const std::string address = peer.address().to_string();
    // The count leaves out the newcomer: with two clients served, the policy is given 2 for the
    // third.
    if (const std::string refusal = m_policy.refusal(address, m_clients.size()); !refusal.empty()) {
        m_log("refused a client from " + address + ": " + refusal);
        socket.close(error);
        return;
    }
    // Answers are short lines a client waits for: nothing is gained by holding them back.
    socket.set_option(asio::ip::tcp::no_delay(true), error);
    auto client = std::make_shared<ServedClient>(
        std::move(socket), address, m_kit, m_info, m_limits,
        [this](ServedClient& gone, const std::string& why) { forget(gone, why); });
    // Listed before it starts, so that forget finds it however early it ends.
    m_clients.push_back(client);
    client->start();
}

void RemoteServer::forget(ServedClient& client, const std::string& why)
{
    // Logged before the erase, which may release the last owner of the client that `client` refers
    // to. An empty reason is an ordinary end and leaves no log line.
    if (!why.empty())
        m_log("dropped the client from " + client.peer() + ": " + why);
    std::erase_if(m_clients,
                  [&](const std::shared_ptr<ServedClient>& served) { return served.get() == &client; });
}

} // namespace pelmora::cli
