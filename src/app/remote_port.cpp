// SPDX-License-Identifier: MIT
#include "app/remote_port.h"

#include "base/sinks.h"
#include "remote/remote_connection.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace pelmora {

namespace {

QString peerText(const QTcpSocket& socket)
{
    QHostAddress address = socket.peerAddress();
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        address = QHostAddress(v4); // ::ffff:127.0.0.1 reads as 127.0.0.1
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address.toString())
                             : address.toString();
    return QStringLiteral("%1:%2").arg(host).arg(socket.peerPort());
}

} // namespace

struct RemotePort::Client {
    QString peer;
    std::unique_ptr<remote::RemoteConnection> connection;
};

RemotePort::RemotePort(remote::RemoteKit& kit, remote::EngineInfo info, remote::RemotePortSettings settings,
                       MessageSink& messages, QObject* parent)
    : QObject(parent), m_kit(kit), m_info(std::move(info)), m_settings(std::move(settings)),
      m_policy(m_settings.allowed, m_settings.maxClients), m_messages(messages)
{
    connect(&m_server, &QTcpServer::newConnection, this, &RemotePort::accept);
}

RemotePort::~RemotePort()
{
    // The engines go before their sockets, so no answer is sent into a closed one.
    for (auto& [socket, client] : m_clients)
        client->connection.reset();
}

QString RemotePort::listen()
{
    const QHostAddress host(QString::fromStdString(m_settings.listen.host));
    if (!m_server.listen(host, m_settings.listen.port))
        return QStringLiteral("cannot listen on %1: %2")
            .arg(QString::fromStdString(m_settings.listen.text()), m_server.errorString());
    return {};
}

QString RemotePort::address() const
{
    remote::ListenAddress bound = m_settings.listen;
    if (m_server.isListening())
        bound.port = m_server.serverPort();
    return QString::fromStdString(bound.text());
}

QStringList RemotePort::clients() const
{
    QStringList peers;
    for (const auto& [socket, client] : m_clients)
        peers << client->peer;
    return peers;
}

void RemotePort::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        const QString peer = peerText(*socket);
        QString host = socket->peerAddress().toString();
        const std::string refusal = m_policy.refusal(host.toStdString(), m_clients.size());
        if (!refusal.empty()) {
            m_messages.show("Remote control: refused a client from " + peer.toStdString() + ": " + refusal);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Bounded, so a client that floods us is read only as fast as its commands run.
        socket->setReadBufferSize(64 * 1024);
        auto client = std::make_unique<Client>();
        client->peer = peer;
        client->connection =
            std::make_unique<remote::RemoteConnection>(m_kit, m_info, [this, socket](std::string bytes) {
                socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
                if (socket->bytesToWrite() > kMaxUnsentBytes)
                    QMetaObject::invokeMethod(
                        this, [this, socket] { drop(socket); }, Qt::QueuedConnection);
                else
                    QMetaObject::invokeMethod(
                        this, [this, socket] { readFrom(socket); }, Qt::QueuedConnection);
            });
        m_clients.emplace(socket, std::move(client));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(
            socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); }, Qt::QueuedConnection);
        emit clientsChanged();
        readFrom(socket);
    }
}

// Reads what the engine can take now; the rest stays in the socket until
// the engine has worked off its waiting lines.
void RemotePort::readFrom(QTcpSocket* socket)
{
    const auto found = m_clients.find(socket);
    if (found == m_clients.end())
        return;
    remote::RemoteConnection& connection = *found->second->connection;
    while (socket->bytesAvailable() > 0 && !connection.saturated()) {
        const QByteArray bytes = socket->read(4096);
        connection.received(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (!m_clients.contains(socket))
            return;
    }
}

void RemotePort::drop(QTcpSocket* socket)
{
    const auto found = m_clients.find(socket);
    if (found == m_clients.end())
        return;
    // A command it left waiting finds its engine gone and does nothing.
    m_clients.erase(found);
    socket->abort();
    socket->deleteLater();
    emit clientsChanged();
}

} // namespace pelmora
