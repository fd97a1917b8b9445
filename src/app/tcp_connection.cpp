// SPDX-License-Identifier: MIT
#include "app/tcp_connection.h"

#include <sys/socket.h>

#include <QPointer>

#include <algorithm>
#include <cerrno>

namespace pelmora {

namespace {

// Moves bytes between a non-blocking socket and two buffers, driven by a read and a write
// notifier. readAhead() fills the input and switches its notifier off when full; take() makes room
// and switches it on again. write() only queues, and flush() sends once the socket has room. An
// end or error in either direction leads to close(), which stops both notifiers and emits closed()
// once.
bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace

TcpConnection::TcpConnection(UniqueFd fd, QObject* parent)
    : QObject(parent), m_fd(std::move(fd)), m_reader(m_fd.get(), QSocketNotifier::Read),
      m_writer(m_fd.get(), QSocketNotifier::Write)
{
    // An idle socket is nearly always writable, so with nothing to send this notifier would fire
    // on every turn of the event loop.
    m_writer.setEnabled(false);
    connect(&m_reader, &QSocketNotifier::activated, this, &TcpConnection::readAhead);
    connect(&m_writer, &QSocketNotifier::activated, this, &TcpConnection::flush);
}

std::string TcpConnection::take(std::size_t most)
{
    const std::size_t count = std::min(most, m_input.size());
    std::string bytes = m_input.substr(0, count);
    m_input.erase(0, count);
    // Bytes read before the close can still be taken, but the notifier stays off: a socket at its
    // end keeps reporting itself readable.
    if (m_open)
        m_reader.setEnabled(true);
    return bytes;
}

void TcpConnection::write(std::string_view bytes)
{
    if (!m_open)
        return;
    m_output.append(bytes);
    m_writer.setEnabled(true);
}

void TcpConnection::readAhead()
{
    bool ended = false;
    const std::size_t before = m_input.size();
    while (m_input.size() < kReadAhead) {
        const std::size_t held = m_input.size();
        // recv() writes straight into the string, which is then cut to what came: with 1000 bytes
        // held and 200 received, it ends at 1200.
        m_input.resize(kReadAhead);
        const ssize_t count = ::recv(m_fd.get(), m_input.data() + held, kReadAhead - held, 0);
        // Saved at once, since the resize below may change errno.
        const int error = errno;
        m_input.resize(held + static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        if (count > 0 || (count < 0 && error == EINTR))
            continue;
        ended = count == 0 || !wouldBlock(error);
        break;
    }
    // Full, it waits until some is taken.
    m_reader.setEnabled(!ended && m_input.size() < kReadAhead);
    if (m_input.size() > before) {
        // A slot may destroy this object, after which no member may be touched.
        const QPointer<TcpConnection> alive(this);
        emit readyRead();
        if (!alive)
            return;
    }
    if (ended)
        close();
}

void TcpConnection::flush()
{
    while (!m_output.empty()) {
        const ssize_t count = ::send(m_fd.get(), m_output.data(), m_output.size(), MSG_NOSIGNAL);
        if (count >= 0) {
            m_output.erase(0, static_cast<std::size_t>(count));
            continue;
        }
        if (errno == EINTR)
            continue;
        if (wouldBlock(errno))
            return;
        close();
        return;
    }
    m_writer.setEnabled(false);
}

void TcpConnection::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_reader.setEnabled(false);
    m_writer.setEnabled(false);
    emit closed();
}

} // namespace pelmora
