// SPDX-License-Identifier: MIT
#pragma once

#include "app/tcp_listener.h"
#include "remote/access_policy.h"
#include "remote/engine_info.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>

namespace pelmora {

class MessageSink;

namespace remote {
class RemoteConnection;
class RemoteKit;
} // namespace remote

// The remote-control port served from the program's event loop: SCPI over
// TCP, one command engine per client, all of them on the window's kit. A
// client refused is told to `messages`.
class RemotePort final : public QObject {
    Q_OBJECT

public:
    // A client's unsent answers past this are a client that does not read: it is dropped.
    static constexpr qint64 kMaxUnsentBytes = 1 << 20;

    RemotePort(remote::RemoteKit& kit, remote::EngineInfo info, remote::RemotePortSettings settings,
               MessageSink& messages, QObject* parent = nullptr);
    ~RemotePort() override;

    // Starts listening; the reason when it cannot.
    [[nodiscard]] QString listen();
    // Where it listens ("127.0.0.1:5025"), with the port the system gave for port 0.
    [[nodiscard]] QString address() const;
    // The clients served now, by their address and port.
    [[nodiscard]] QStringList clients() const;

signals:
    void clientsChanged();

private:
    struct Client;
    // Names a client in calls queued for later, which may find it gone.
    using ClientId = std::uint64_t;

    void accept();
    void readFrom(ClientId id);
    void drop(ClientId id);

    remote::RemoteKit& m_kit;
    remote::EngineInfo m_info;
    remote::RemotePortSettings m_settings;
    remote::AccessPolicy m_policy;
    MessageSink& m_messages;
    TcpListener m_listener;
    ClientId m_lastId = 0;
    std::map<ClientId, std::unique_ptr<Client>> m_clients;
};

} // namespace pelmora
