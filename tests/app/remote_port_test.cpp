// SPDX-License-Identifier: MIT
// The remote-control port's sockets: a client that sends far more than is
// read at once, one whose answers wait in the port because it reads slowly
// or not at all, and a port on IPv6.
#include "app/remote_port.h"
#include "app/socket_address.h"
#include "app/tcp_connection.h"
#include "app/unique_fd.h"
#include "panel_bench.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace pelmora::test {
namespace {

remote::RemotePortSettings anyFreePort(const std::string& host = "127.0.0.1")
{
    remote::RemotePortSettings settings;
    settings.listen.host = host;
    settings.listen.port = 0; // the system picks one
    return settings;
}

std::uint16_t portOf(RemotePort& port)
{
    return port.address().section(':', -1).toUShort();
}

// A client on a plain socket with a small receive buffer, so that the test
// decides when and how much it reads.
class SlowClient {
public:
    SlowClient(const std::string& host, std::uint16_t port)
    {
        std::optional<SocketAddress> address = SocketAddress::numeric(host, port);
        m_fd = UniqueFd(::socket(address->family(), SOCK_STREAM | SOCK_CLOEXEC, 0));
        const int small = 4096;
        ::setsockopt(m_fd.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
        m_connected = ::connect(m_fd.get(), address->raw(), address->size) == 0;
        SocketAddress local;
        ::getsockname(m_fd.get(), local.raw(), &local.size);
        m_local = local.text();
    }

    [[nodiscard]] bool connected() const { return m_connected; }
    [[nodiscard]] const std::string& local() const { return m_local; }
    // What the socket takes of `bytes` now.
    std::size_t send(std::string_view bytes)
    {
        const ssize_t sent = ::send(m_fd.get(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        m_closed = m_closed || (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        return sent > 0 ? static_cast<std::size_t>(sent) : 0;
    }
    // At most `most` bytes of what has come.
    std::string receive(std::size_t most = 512)
    {
        std::string bytes(most, '\0');
        const ssize_t count = ::recv(m_fd.get(), bytes.data(), most, MSG_DONTWAIT);
        m_closed = m_closed || count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        return bytes;
    }
    [[nodiscard]] bool closed() const { return m_closed; }

private:
    UniqueFd m_fd;
    bool m_connected = false;
    bool m_closed = false;
    std::string m_local;
};

// Runs the window's events and `step` until `done`, for at most 20 s.
template <typename Step, typename Done> bool pumpUntil(Step step, Done done)
{
    QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        step();
        QCoreApplication::processEvents();
    }
    return true;
}

std::string repeated(std::string_view line, std::size_t times)
{
    std::string bytes;
    for (std::size_t i = 0; i < times; ++i)
        bytes += line;
    return bytes;
}

// Sends all of `bytes`, running the window's events meanwhile.
void sendAll(SlowClient& client, std::string_view bytes)
{
    std::size_t sent = 0;
    EXPECT_TRUE(pumpUntil([&] { sent += client.send(bytes.substr(sent)); },
                          [&] { return sent == bytes.size() || client.closed(); }));
}

TEST(RemotePort, EveryQueryOfAFloodIsAnsweredInOrderWhileTheClientReadsSlowly)
{
    PanelBench b(true, {}, anyFreePort());
    SlowClient client("127.0.0.1", portOf(*b.dlg->remotePort()));
    ASSERT_TRUE(client.connected());
    std::string first;
    ASSERT_TRUE(pumpUntil([&] { first += client.receive(); },
                          [&, asked = client.send("*IDN?\n")] { return asked && first.ends_with('\n'); }));

    // More than the port reads ahead, and answers that fill the client's
    // buffers many times over, but stay below what drops a client.
    const std::size_t count = RemotePort::kMaxUnsentBytes * 3 / 4 / first.size();
    ASSERT_GT(count * 6, TcpConnection::kReadAhead);
    sendAll(client, repeated("*IDN?\n", count));
    std::string answers;
    ASSERT_TRUE(pumpUntil([&] { answers += client.receive(); },
                          [&] { return answers.size() >= count * first.size() || client.closed(); }));
    EXPECT_FALSE(client.closed());
    EXPECT_TRUE(answers == repeated(first, count)) << answers.size() << " bytes";
    EXPECT_EQ(b.dlg->remotePort()->clients(), QStringList{QString::fromStdString(client.local())});
}

TEST(RemotePort, AClientThatDoesNotReadIsDroppedOnceItsAnswersPassTheBound)
{
    PanelBench b(true, {}, anyFreePort());
    RemotePort& port = *b.dlg->remotePort();
    SlowClient client("127.0.0.1", portOf(port));
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(pumpUntil([] {}, [&] { return port.clients().size() == 1; }));

    // Queries only, never reading an answer, until the port lets go of it.
    const std::string queries = repeated("SYST:HELP:HEAD?\n", 100);
    ASSERT_TRUE(pumpUntil([&] { client.send(queries); }, [&] { return port.clients().isEmpty(); }));
    ASSERT_TRUE(pumpUntil([&] { (void)client.receive(64 * 1024); }, [&] { return client.closed(); }));
}

TEST(RemotePort, ListensOnIPv6AndNamesItsClientsInBrackets)
{
    if (!SocketAddress::numeric("::1", 0) ||
        UniqueFd(::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0)).get() < 0)
        GTEST_SKIP() << "no IPv6 here";
    PanelBench b(true, {}, anyFreePort("::1"));
    RemotePort& port = *b.dlg->remotePort();
    if (port.address() == QStringLiteral("[::1]:0"))
        GTEST_SKIP() << "no IPv6 loopback here";
    EXPECT_TRUE(port.address().startsWith(QStringLiteral("[::1]:"))) << port.address().toStdString();

    SlowClient client("::1", portOf(port));
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(pumpUntil([] {}, [&] { return port.clients().size() == 1; }));
    EXPECT_EQ(port.clients(), QStringList{QString::fromStdString(client.local())});
    EXPECT_TRUE(client.local().starts_with("[::1]:")) << client.local();
    std::string answer;
    ASSERT_TRUE(pumpUntil([&] { answer += client.receive(); },
                          [&, asked = client.send("*OPC?\n")] { return asked && answer.ends_with('\n'); }));
    EXPECT_EQ(answer, "1\n");
}

} // namespace
} // namespace pelmora::test
