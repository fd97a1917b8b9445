// SPDX-License-Identifier: MIT
#include "channel_sweep_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace pelmora::bench {
namespace {

// One connection, a line at a time, as a VISA socket resource with "\n" as
// both terminations.
class LineSocket {
public:
    // Connects at once and throws on failure, so a constructed socket is ready for use.
    explicit LineSocket(std::uint16_t port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect to the remote-control port");
    }
    ~LineSocket() { ::close(m_fd); }
    LineSocket(const LineSocket&) = delete;
    LineSocket& operator=(const LineSocket&) = delete;

    // Blocks until the whole line is handed to the kernel, since send may accept only part of it.
    void write(const std::string& message)
    {
        const std::string line = message + "\n";
        for (std::size_t sent = 0; sent < line.size();) {
            // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE that would end
            // the process.
            const ssize_t n = ::send(m_fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                throw std::runtime_error("the port closed the connection");
            sent += static_cast<std::size_t>(n);
        }
    }

    // Sends one message and blocks for one reply line, returned without its newline. A reply may
    // arrive in pieces, so bytes gather in m_input until a newline appears.
    std::string query(const std::string& message)
    {
        write(message);
        std::size_t end;
        while ((end = m_input.find('\n')) == std::string::npos) {
            char bytes[4096];
            const ssize_t n = ::recv(m_fd, bytes, sizeof bytes, 0);
            if (n <= 0)
                throw std::runtime_error("the port closed the connection");
            m_input.append(bytes, static_cast<std::size_t>(n));
        }
        std::string line = m_input.substr(0, end);
        // Bytes after the newline stay buffered for the next query.
        m_input.erase(0, end + 1);
        return line;
    }

private:
    int m_fd;
    std::string m_input;
};

} // namespace

// The plan needs at least one channel, as planChannels is a divisor.
std::string sweepChannels(std::uint16_t port, const std::string& plan, int planChannels, int steps)
{
    try {
        LineSocket kit(port);
        (void)kit.query("*IDN?");
        kit.write("*CLS");
        for (int step = 0; step < steps; ++step) {
            // With 3 channels, steps 0 to 4 select 0, 1, 2, 0, 1.
            const std::string channel = plan + "," + std::to_string(step % planChannels);
            kit.write("KIT:CHANnel " + channel);
            // The channel command's own reply is not read, so this query tells whether it was
            // accepted; the first error ends the sweep.
            if (const std::string error = kit.query("SYSTem:ERRor?"); !error.starts_with("0,"))
                return "KIT:CHANnel " + channel + ": " + error;
            (void)kit.query("KIT:LOCK?");
            (void)kit.query("RX:STATus:TEMPerature?");
            (void)kit.query("TX:STATus:TEMPerature?");
        }
    } catch (const std::exception& e) {
        // Returned as text because an exception leaving a std::thread's function would terminate
        // the program.
        return e.what();
    }
    return {};
}

} // namespace pelmora::bench
