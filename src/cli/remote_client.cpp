// SPDX-License-Identifier: MIT
#include "remote_client.h"

#include <asio/buffer.hpp>
#include <asio/connect.hpp>
#include <asio/write.hpp>

#include <array>
#include <optional>

namespace pelmora::cli {

namespace {

// Gives blocking calls with deadlines on top of asio's asynchronous operations. Connecting,
// sending and reading each hand their operation to within, which runs the io_context on the
// calling thread until the operation ends or time is up. Bytes read past a line end stay in
// m_received for the next readLine. After a timeout the socket is closed, so a new connect is
// needed before more can be sent.
std::string why(const std::error_code& error)
{
    // A server that closes on a client whose words are on their way resets the connection.
    if (error == asio::error::eof || error == asio::error::connection_reset)
        return "the server closed the connection";
    return error.message();
}

} // namespace

std::error_code RemoteClient::within(std::chrono::milliseconds deadline,
                                     const std::function<void(Done)>& start)
{
    std::optional<std::error_code> ended;
    start([&ended](std::error_code error) { ended = error; });
    // A context that ran out of work counts as stopped, and would return at once from the next run
    // without this.
    m_io.restart();
    m_io.run_for(deadline);
    if (ended)
        return *ended;
    std::error_code ignored;
    m_socket.close(ignored); // the operation ends, aborted
    m_io.restart();
    // The aborted handler still has to run here: it writes to `ended` and to the caller's locals,
    // which are gone once the calls return.
    m_io.run();
    return asio::error::timed_out;
}

std::string RemoteClient::connect(const remote::ListenAddress& address, std::chrono::milliseconds deadline)
{
    std::error_code error;
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(address.host, error), address.port);
    if (!error)
        error = within(deadline, [&](const Done& done) { m_socket.async_connect(endpoint, done); });
    // Small messages go out at once instead of waiting to be joined with later ones.
    if (!error)
        m_socket.set_option(asio::ip::tcp::no_delay(true), error);
    return error ? why(error) : std::string{};
}

std::string RemoteClient::send(std::string_view bytes, std::chrono::milliseconds deadline)
{
    const std::error_code error = within(deadline, [&](const Done& done) {
        asio::async_write(m_socket, asio::buffer(bytes), [done](std::error_code e, std::size_t) { done(e); });
    });
    return error ? why(error) : std::string{};
}

Result<std::string> RemoteClient::readLine(std::chrono::milliseconds deadline)
{
    // One end time for the whole line, so a server that sends it byte by byte cannot stretch the
    // deadline with each read.
    const auto end = std::chrono::steady_clock::now() + deadline;
    std::size_t newline = 0;
    while ((newline = m_received.find('\n')) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        std::array<char, 4096> chunk{};
        std::size_t got = 0;
        // Time already used up counts as zero, not as a negative wait.
        const std::error_code error =
            within(std::max(left, std::chrono::milliseconds{0}), [&](const Done& done) {
                m_socket.async_read_some(asio::buffer(chunk),
                                         [&got, done](std::error_code e, std::size_t bytes) {
                                             got = bytes;
                                             done(e);
                                         });
            });
        if (error)
            return {std::nullopt, why(error)};
        m_received.append(chunk.data(), got);
    }
    std::string line = m_received.substr(0, newline);
    // The newline goes too; of "OK\r\nNEXT" the caller gets "OK" and "NEXT" waits for its own line
    // end.
    m_received.erase(0, newline + 1);
    if (line.ends_with('\r'))
        line.pop_back();
    return {std::move(line), {}};
}

} // namespace pelmora::cli
