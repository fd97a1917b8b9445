// SPDX-License-Identifier: MIT
#pragma once

#include "base/result.h"
#include "remote/access_policy.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace pelmora::cli {

// A client of the remote-control port: bytes out, lines in, every wait
// bounded, so a server that does not answer never hangs the tool.
class RemoteClient {
public:
    // Empty when connected within the deadline, else why not.
    [[nodiscard]] std::string connect(const remote::ListenAddress& address,
                                      std::chrono::milliseconds deadline);
    // Empty when the bytes went out within the deadline, else why not.
    [[nodiscard]] std::string send(std::string_view bytes, std::chrono::milliseconds deadline);
    // The next line without its line end; nothing, and why, when none came
    // within the deadline or the server closed the connection.
    [[nodiscard]] Result<std::string> readLine(std::chrono::milliseconds deadline);

private:
    using Done = std::function<void(std::error_code)>;
    // Runs what `start` began until it ends or the deadline passes; the
    // connection is closed when it did not end in time.
    std::error_code within(std::chrono::milliseconds deadline, const std::function<void(Done)>& start);

    asio::io_context m_io;
    asio::ip::tcp::socket m_socket{m_io};
    std::string m_received; // bytes after the last line taken
};

} // namespace pelmora::cli
