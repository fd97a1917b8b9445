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

#include <condition_variable>
#include <mutex>
#include <thread>

namespace pelmora::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kDeadline = 10s;

// The serve's parts on virtual boards, their loop on a thread of its own.
class LoopbackServer {
public:
    explicit LoopbackServer(emu::VirtualBackendConfig config = {}) : bench(std::move(config))
    {
        session.DetectControllers();
        address = server.listen({"127.0.0.1", 0}).value.value();
        poll.start();
        m_thread = std::thread([this] { io.run(); });
    }
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Stops the loop; what the server logged may be read after.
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

    std::vector<std::string> logged()
    {
        const std::scoped_lock lock(m_lock);
        return m_log;
    }

    // Waits until the look for missing boards has found one.
    bool waitForAttached()
    {
        std::unique_lock lock(m_lock);
        return m_attachedChanged.wait_for(lock, kDeadline, [this] { return !m_attached.empty(); });
    }

    VirtualBench bench;
    ControllerSession session{*bench.backend, bench.routedContext(), emu::wire::kControllerVendorId};
    asio::io_context io;
    cli::ServeKit kit{session, bench.routed, io};
    cli::RemoteServer server{
        io, kit, {"1.2.3"}, remote::AccessPolicy({}, 2), [this](const std::string& text) {
            const std::scoped_lock lock(m_lock);
            m_log.push_back(text);
        }};
    cli::ServePoll poll{io, session, [this](ChipType chip) {
                            const std::scoped_lock lock(m_lock);
                            m_attached.push_back(chip);
                            m_attachedChanged.notify_all();
                        }};
    remote::ListenAddress address;

private:
    std::mutex m_lock;
    std::condition_variable m_attachedChanged;
    std::vector<std::string> m_log;
    std::vector<ChipType> m_attached;
    std::thread m_thread;
};

std::string ask(cli::RemoteClient& client, const std::string& message)
{
    EXPECT_EQ(client.send(message + "\n", kDeadline), "") << message;
    const Result<std::string> line = client.readLine(kDeadline);
    EXPECT_TRUE(line.value) << message << ": " << line.error;
    return line.value.value_or("");
}

// Each client has its own error queue; both work on the same boards.
TEST(RemoteServer, TwoClientsAtOnceShareTheBoardsButNotTheirErrors)
{
    LoopbackServer s;
    const auto first = s.connect();
    const auto second = s.connect();
    EXPECT_EQ(ask(*first, "*IDN?"), "Morvane,Pelmora 60 GHz kit,RX RX10231 TX TX10232,1.2.3");
    EXPECT_EQ(ask(*first, "RX:FIELd ifAtten,7;:RX:FIELd? ifAtten"), "7");
    EXPECT_EQ(ask(*second, "RX:FIELd? ifAtten;:RX:FIELd ifAtten,99;:SYSTem:ERRor?"),
              "7;-222,\"Data out of range;ifAtten is 0 to 15\"");
    EXPECT_EQ(ask(*first, "SYSTem:ERRor:ALL?"), "0,\"No error\"");
    // The serve's own messages stay off the clients, and theirs off the user.
    EXPECT_TRUE(s.bench.messages.shown.empty());
}

TEST(RemoteServer, AClientOverTheLimitIsClosedAtOnceAndTheOthersGoOn)
{
    LoopbackServer s;
    const auto first = s.connect();
    const auto second = s.connect();
    EXPECT_EQ(ask(*first, "*OPC?"), "1");
    EXPECT_EQ(ask(*second, "*OPC?"), "1"); // both are in
    const auto third = s.connect();
    const Result<std::string> refused = third->readLine(kDeadline);
    EXPECT_EQ(refused.error, "the server closed the connection");
    EXPECT_EQ(ask(*first, "*OPC?"), "1");
    s.stop();
    EXPECT_EQ(s.logged(),
              std::vector<std::string>{"refused a client from 127.0.0.1: too many clients (2 at most)"});
}

// The lock check of a client that left is dropped; the next one's is answered.
TEST(RemoteServer, AClientThatLeavesWhileTheLockCheckWaitsLeavesTheServerAnswering)
{
    LoopbackServer s;
    auto leaving = s.connect();
    EXPECT_EQ(ask(*leaving, "KIT:CHANnel WIGIG,1;*OPC?"), "1");
    // Read in one piece with the answer to *OPC?: the check waits once that answer is out.
    EXPECT_EQ(leaving->send("*OPC?\nKIT:LOCK?\n", kDeadline), "");
    EXPECT_EQ(leaving->readLine(kDeadline).value, "1");
    leaving.reset();

    const auto staying = s.connect();
    EXPECT_EQ(ask(*staying, "KIT:LOCK?"), "1,\"Rx and Tx locked at 60.48 GHz\"");
    EXPECT_EQ(ask(*staying, "*IDN?;SYSTem:ERRor?"),
              "Morvane,Pelmora 60 GHz kit,RX RX10231 TX TX10232,1.2.3;0,\"No error\"");
}

TEST(RemoteServer, MalformedInputIsAnErrorInTheQueueAndTheServerGoesOn)
{
    LoopbackServer s;
    struct Case {
        std::string bytes;
        std::string error; // the start of the queue's entry
    };
    const auto client = s.connect();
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
TEST(RemoteServer, AClientThatDoesNotReadIsDroppedAndHoldsUpNoOne)
{
    LoopbackServer s;
    const auto greedy = s.connect();
    const auto other = s.connect();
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
    s.stop();
    EXPECT_EQ(s.logged(),
              std::vector<std::string>{"dropped the client from 127.0.0.1: it left over 1048576 bytes "
                                       "of answers unread"});
}

// A board plugged in after the start is found by the serve's look for missing
// boards and served from then on.
TEST(RemoteServer, ABoardPluggedInLaterIsServedOnceFound)
{
    LoopbackServer s(simulate({emu::BoardKind::Receiver, emu::BoardKind::Transmitter},
                              {{0, {emu::FaultKind::Unplug, 0}}, {0, {emu::FaultKind::Replug, 1}}}));
    const auto client = s.connect();
    EXPECT_EQ(ask(*client, "RX:PRESent?;TX:PRESent?"), "0;1");
    ASSERT_TRUE(s.waitForAttached());
    EXPECT_EQ(ask(*client, "RX:PRESent?;RX:IDENtity?"), "1;\"RX10231\",\"3032333100\",\"1.4.7\"");
}

} // namespace
} // namespace pelmora::test
