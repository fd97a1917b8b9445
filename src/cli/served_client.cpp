// SPDX-License-Identifier: MIT
#include "served_client.h"

#include <asio/buffer.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

namespace pelmora::cli {

ServedClient::ServedClient(asio::ip::tcp::socket socket, std::string peer, remote::RemoteKit& kit,
                           const remote::EngineInfo& info, const ClientLimits& limits, Gone gone)
    : m_socket(std::move(socket)), m_peer(std::move(peer)), m_info(info), m_unsentLimit(limits.unsentBytes),
      m_gone(std::move(gone)),
      m_connection(std::make_unique<remote::RemoteConnection>(
          kit, m_info, [this](std::string bytes) { send(std::move(bytes)); }, limits.input))
{
}

void ServedClient::start()
{
    read();
}

void ServedClient::read()
{
    m_reading = true;
    m_socket.async_read_some(asio::buffer(m_input),
                             [self = shared_from_this()](std::error_code error, std::size_t bytes) {
                                 self->m_reading = false;
                                 if (self->m_closed)
                                     return;
                                 if (error) // the end of its input, or a reset: the client went
                                     return self->close();
                                 self->m_connection->received(std::string_view(self->m_input.data(), bytes));
                                 self->readIfRoom();
                             });
}

void ServedClient::readIfRoom()
{
    m_paused = m_connection->saturated();
    if (!m_closed && !m_reading && !m_paused)
        read();
}

void ServedClient::send(std::string bytes)
{
    if (m_closed)
        return;
    if (m_writing.size() + m_unsent.size() + bytes.size() > m_unsentLimit)
        return close("it left over " + std::to_string(m_unsentLimit) + " bytes of answers unread");
    m_unsent += bytes;
    if (m_writing.empty())
        write();
    // An answer comes after a command that waited; the lines held behind it
    // run once this call returns, and may leave room to read again.
    if (m_paused)
        asio::post(m_socket.get_executor(), [weak = weak_from_this()] {
            if (const auto self = weak.lock())
                self->readIfRoom();
        });
}

void ServedClient::write()
{
    m_writing = std::exchange(m_unsent, {});
    asio::async_write(m_socket, asio::buffer(m_writing),
                      [self = shared_from_this()](std::error_code error, std::size_t) {
                          if (self->m_closed)
                              return;
                          if (error)
                              return self->close();
                          self->m_writing.clear();
                          if (!self->m_unsent.empty())
                              self->write();
                      });
}

// May be called from inside the engine (an answer over the limit): the
// connection is destroyed once that call has returned.
void ServedClient::close(const std::string& why)
{
    if (m_closed)
        return;
    m_closed = true;
    std::error_code ignored;
    m_socket.close(ignored);
    asio::post(m_socket.get_executor(), [self = shared_from_this(), why] {
        self->m_connection.reset();
        self->m_gone(*self, why);
    });
}

} // namespace pelmora::cli
