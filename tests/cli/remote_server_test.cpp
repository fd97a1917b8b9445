// SPDX-License-Identifier: MIT
// The remote-control port on virtual boards, through real loopback sockets:
// the server runs the engine on its own thread, as `serve` does; each
// client is the tool's own client.
#include "cli/remote_client.h"
#include "cli/remote_server.h"
#include "cli/serve_kit.h"
#include "cli/serve_poll.h"
#include "session_fixture.h"

#include <asio/post.hpp>
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace pelmora::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kDeadline = 10s;

class RemoteServerTest : public ::testing::Test {
protected:
    RemoteServerTest()
    {
        session.DetectControllers();
        address = server.listen({"127.0.0.1", 0}).value.value();
        poll.start();
        m_thread = std::thread([this] { io.run(); });
    }
    ~RemoteServerTest() override { stop(); }

    // Stops the server's thread; what it logged may be read after.
    void stop()
    {
        if (!m_thread.joinable())
            return;
        asio::post(io, [this] { io.stop(); });
        m_thread.join();
    }

    std::unique_ptr<cli::RemoteClient> connect()
    {
        auto client = std::make_unique<cli::RemoteClient>();
        EXPECT_EQ(client->connect(address, kDeadline), "");
        return client;
    }

    static std::string ask(cli::RemoteClient& client, const std::string& message)
    {
        EXPECT_EQ(client.send(message + "\n", kDeadline), "") << message;
        const emu::Result<std::string> line = client.readLine(kDeadline);
        EXPECT_TRUE(line.value) << message << ": " << line.error;
        return line.value.value_or("");
    }

    std::vector<std::string> logged()
    {
        const std::scoped_lock lock(m_logLock);
        return m_log;
    }

    VirtualBench bench;
    RoutedMessageSink routed{bench.messages};
    ControllerSession session{*bench.backend, LinkContext{bench.clock, routed, bench.traces, nullptr},
                              emu::wire::kControllerVendorId};
    asio::io_context io;
    cli::ServeKit kit{session, routed, io};
    cli::RemoteServer server{
        io, kit, {"1.2.3"}, remote::AccessPolicy({}, 2), [this](const std::string& text) {
            const std::scoped_lock lock(m_logLock);
            m_log.push_back(text);
        }};
    cli::ServePoll poll{io, session, [](ChipType) {}};
    remote::ListenAddress address;

private:
    std::mutex m_logLock;
    std::vector<std::string> m_log;
    std::thread m_thread;
};

// Each client has its own error queue; both work on the same boards.
TEST_F(RemoteServerTest, TwoClientsAtOnceShareTheBoardsButNotTheirErrors)
{
    const auto first = connect();
    const auto second = connect();
    EXPECT_EQ(ask(*first, "*IDN?"), "Morvane,Pelmora 60 GHz kit,RX RX10231 TX TX10232,1.2.3");
    EXPECT_EQ(ask(*first, "RX:FIELd ifAtten,7;:RX:FIELd? ifAtten"), "7");
    EXPECT_EQ(ask(*second, "RX:FIELd? ifAtten;:RX:FIELd ifAtten,99;:SYSTem:ERRor?"),
              "7;-222,\"Data out of range;ifAtten is 0 to 15\"");
    EXPECT_EQ(ask(*first, "SYSTem:ERRor:ALL?"), "0,\"No error\"");
    // The serve's own messages stay off the clients, and theirs off the user.
    EXPECT_TRUE(bench.messages.shown.empty());
}

TEST_F(RemoteServerTest, AClientOverTheLimitIsClosedAtOnceAndTheOthersGoOn)
{
    const auto first = connect();
    const auto second = connect();
    EXPECT_EQ(ask(*first, "*OPC?"), "1");
    EXPECT_EQ(ask(*second, "*OPC?"), "1"); // both are in
    const auto third = connect();
    const emu::Result<std::string> refused = third->readLine(kDeadline);
    EXPECT_EQ(refused.error, "the server closed the connection");
    EXPECT_EQ(ask(*first, "*OPC?"), "1");
    stop();
    EXPECT_EQ(logged(),
              std::vector<std::string>{"refused a client from 127.0.0.1: too many clients (2 at most)"});
}

// The lock check of a client that left is dropped; the next one's is answered.
TEST_F(RemoteServerTest, AClientThatLeavesWhileTheLockCheckWaitsLeavesTheServerAnswering)
{
    auto leaving = connect();
    EXPECT_EQ(ask(*leaving, "KIT:CHANnel WIGIG,1;*OPC?"), "1");
    // Read in one piece with the answer to *OPC?: the check waits once that answer is out.
    EXPECT_EQ(leaving->send("*OPC?\nKIT:LOCK?\n", kDeadline), "");
    EXPECT_EQ(leaving->readLine(kDeadline).value, "1");
    leaving.reset();

    const auto staying = connect();
    EXPECT_EQ(ask(*staying, "KIT:LOCK?"), "1,\"Rx and Tx locked at 60.48 GHz\"");
    EXPECT_EQ(ask(*staying, "*IDN?;SYSTem:ERRor?"),
              "Morvane,Pelmora 60 GHz kit,RX RX10231 TX TX10232,1.2.3;0,\"No error\"");
}

TEST_F(RemoteServerTest, MalformedInputIsAnErrorInTheQueueAndTheServerGoesOn)
{
    struct Case {
        std::string bytes;
        std::string error; // the start of the queue's entry
    };
    const auto client = connect();
    for (const auto& [bytes, error] :
         {Case{std::string(remote::InputLimits{}.lineBytes + 1, 'A') + "\n", "-363,\"Input buffer overrun"},
          Case{"\xff\xfe\x80garbage\x01\n", "-102,\"Syntax error"},
          Case{std::string("\0\0*IDN?\n", 8), "-102,\"Syntax error"},
          Case{"RX:FIELd? \"ifAtten\n", "-102,\"Syntax error;a string is not closed\""},
          Case{",7\n", "-102,\"Syntax error"}}) {
        EXPECT_EQ(client->send(bytes, kDeadline), "");
        const std::string entry = ask(*client, "SYSTem:ERRor?");
        EXPECT_TRUE(entry.starts_with(error)) << entry;
        EXPECT_EQ(ask(*client, "*OPC?"), "1");
    }
}

// A client that asks and never reads is dropped once its answers pile up
// past the limit; the others are answered meanwhile.
TEST_F(RemoteServerTest, AClientThatDoesNotReadIsDroppedAndHoldsUpNoOne)
{
    const auto greedy = connect();
    const auto other = connect();
    std::string questions;
    for (int i = 0; i < 20000; ++i)
        questions += "SYSTem:HELP:HEADers?\n";
    EXPECT_EQ(greedy->send(questions, kDeadline), "");
    EXPECT_EQ(ask(*other, "*OPC?"), "1");
    int answers = 0;
    while (greedy->readLine(kDeadline).value)
        ++answers;
    EXPECT_LT(answers, 20000);
    EXPECT_EQ(ask(*other, "*OPC?"), "1");
    stop();
    EXPECT_EQ(logged(),
              std::vector<std::string>{"dropped the client from 127.0.0.1: it left over 1048576 bytes "
                                       "of answers unread"});
}

} // namespace
} // namespace pelmora::test
