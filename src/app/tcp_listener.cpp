// SPDX-License-Identifier: MIT
#include "app/tcp_listener.h"

#include <netinet/in.h>

#include <cerrno>
#include <system_error>

namespace pelmora {

namespace {

// The backlog Qt's server listened with.
constexpr int kBacklog = 50;
constexpr int kPauseMs = 1000;

std::string reason(int error)
{
    return std::system_category().message(error);
}

bool outOfResources(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

} // namespace

TcpListener::TcpListener(QObject* parent) : QObject(parent)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, [this] { m_notifier->setEnabled(true); });
}

std::string TcpListener::listen(const std::string& host, std::uint16_t port)
{
    std::optional<SocketAddress> address = SocketAddress::numeric(host, port);
    if (!address)
        return "'" + host + "' is not an IPv4 or IPv6 address";
    UniqueFd fd(::socket(address->family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd)
        return reason(errno);
    // A program started again at once finds its port free, though the last
    // one's connections linger in TIME_WAIT.
    const int on = 1;
    if (::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0)
        return reason(errno);
    // An IPv6 address is served to IPv6 clients only, whatever the system's default.
    if (address->family() == AF_INET6 &&
        ::setsockopt(fd.get(), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof(on)) != 0)
        return reason(errno);
    if (::bind(fd.get(), address->raw(), address->size) != 0 || ::listen(fd.get(), kBacklog) != 0)
        return reason(errno);
    SocketAddress bound;
    if (::getsockname(fd.get(), bound.raw(), &bound.size) != 0)
        return reason(errno);
    m_port = bound.port();
    m_fd = std::move(fd);
    m_notifier = std::make_unique<QSocketNotifier>(m_fd.get(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TcpListener::pending);
    return {};
}

std::optional<TcpListener::Accepted> TcpListener::next()
{
    while (m_fd) {
        Accepted client;
        client.fd = UniqueFd(
            ::accept4(m_fd.get(), client.peer.raw(), &client.peer.size, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (client.fd)
            return client;
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK)
            return std::nullopt;
        if (outOfResources(error)) {
            m_notifier->setEnabled(false);
            m_pause.start();
            return std::nullopt;
        }
        // EINTR, or a client that went before it was taken: on to the next.
    }
    return std::nullopt;
}

} // namespace pelmora
