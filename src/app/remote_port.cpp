// SPDX-License-Identifier: MIT
#include "app/remote_port.h"

#include "app/tcp_connection.h"
#include "base/sinks.h"
#include "remote/remote_connection.h"

namespace pelmora {

struct RemotePort::Client {
    QString peer;
    // Declared before its engine, so the engine goes first and sends no
    // answer into a closed socket.
    std::unique_ptr<TcpConnection> socket;
    std::unique_ptr<remote::RemoteConnection> connection;
};

RemotePort::RemotePort(remote::RemoteKit& kit, remote::EngineInfo info, remote::RemotePortSettings settings,
                       MessageSink& messages, QObject* parent)
    : QObject(parent), m_kit(kit), m_info(std::move(info)), m_settings(std::move(settings)),
      m_policy(m_settings.allowed, m_settings.maxClients), m_messages(messages)
{
    connect(&m_listener, &TcpListener::pending, this, &RemotePort::accept);
}

RemotePort::~RemotePort()
{
    // The engines go before their sockets, so no answer is sent into a closed one.
    for (auto& [id, client] : m_clients)
        client->connection.reset();
}

QString RemotePort::listen()
{
    const std::string reason = m_listener.listen(m_settings.listen.host, m_settings.listen.port);
    if (!reason.empty())
        return QString::fromStdString("cannot listen on " + m_settings.listen.text() + ": " + reason);
    return {};
}

QString RemotePort::address() const
{
    remote::ListenAddress bound = m_settings.listen;
    if (m_listener.listening())
        bound.port = m_listener.port();
    return QString::fromStdString(bound.text());
}

QStringList RemotePort::clients() const
{
    QStringList peers;
    for (const auto& [id, client] : m_clients)
        peers << client->peer;
    return peers;
}

void RemotePort::accept()
{
    while (std::optional<TcpListener::Accepted> accepted = m_listener.next()) {
        const std::string peer = accepted->peer.text();
        const std::string refusal = m_policy.refusal(accepted->peer.host(), m_clients.size());
        if (!refusal.empty()) {
            m_messages.show("Remote control: refused a client from " + peer + ": " + refusal);
            continue; // its socket closes here
        }
        const ClientId id = ++m_lastId;
        auto client = std::make_unique<Client>();
        client->peer = QString::fromStdString(peer);
        // It reads ahead a bounded amount, so a client that floods us is read
        // only as fast as its commands run.
        client->socket = std::make_unique<TcpConnection>(std::move(accepted->fd));
        TcpConnection* socket = client->socket.get();
        client->connection =
            std::make_unique<remote::RemoteConnection>(m_kit, m_info, [this, id, socket](std::string bytes) {
                socket->write(bytes);
                if (static_cast<qint64>(socket->unsent()) > kMaxUnsentBytes)
                    QMetaObject::invokeMethod(
                        this, [this, id] { drop(id); }, Qt::QueuedConnection);
                else
                    QMetaObject::invokeMethod(
                        this, [this, id] { readFrom(id); }, Qt::QueuedConnection);
            });
        m_clients.emplace(id, std::move(client));
        connect(socket, &TcpConnection::readyRead, this, [this, id] { readFrom(id); });
        connect(
            socket, &TcpConnection::closed, this, [this, id] { drop(id); }, Qt::QueuedConnection);
        emit clientsChanged();
    }
}

// Feeds what the engine can take now; the rest waits, read ahead or still
// in the socket, until the engine has worked off its waiting lines.
void RemotePort::readFrom(ClientId id)
{
    const auto found = m_clients.find(id);
    if (found == m_clients.end())
        return;
    TcpConnection& socket = *found->second->socket;
    remote::RemoteConnection& connection = *found->second->connection;
    while (socket.hasInput() && !connection.saturated()) {
        connection.received(socket.take(4096));
        if (!m_clients.contains(id))
            return;
    }
}

void RemotePort::drop(ClientId id)
{
    const auto found = m_clients.find(id);
    if (found == m_clients.end())
        return;
    // A command it left waiting finds its engine gone and does nothing.
    m_clients.erase(found);
    emit clientsChanged();
}

} // namespace pelmora
