// SPDX-License-Identifier: MIT
#pragma once

#include "app/socket_address.h"
#include "app/unique_fd.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pelmora {

// A listening TCP socket watched from the event loop: says when clients
// wait, and hands them over one by one, non-blocking.
class TcpListener final : public QObject {
    Q_OBJECT

public:
    struct Accepted {
        UniqueFd fd;
        SocketAddress peer;
    };

    explicit TcpListener(QObject* parent = nullptr);

    // Listens on a numeric IPv4 or IPv6 host; the reason when it cannot.
    [[nodiscard]] std::string listen(const std::string& host, std::uint16_t port);
    [[nodiscard]] bool listening() const { return static_cast<bool>(m_fd); }
    // The port listened on, the system's choice for port 0.
    [[nodiscard]] std::uint16_t port() const { return m_port; }
    // The next client waiting; nothing when none is.
    [[nodiscard]] std::optional<Accepted> next();

signals:
    void pending();

private:
    UniqueFd m_fd;
    std::uint16_t m_port = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Out of descriptors, accepting pauses a while rather than spin on a
    // client it cannot take.
    QTimer m_pause;
};

} // namespace pelmora
