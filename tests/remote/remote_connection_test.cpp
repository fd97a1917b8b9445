// SPDX-License-Identifier: MIT
// A client's bytes into lines, bounded, one message at a time.
#include "remote/remote_connection.h"
#include "scpi_bench.h"

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

class Connection : public ::testing::Test {
protected:
    ScpiBench s;
    std::string sent;
    remote::RemoteConnection connection{s.kit, s.info, [this](std::string bytes) { sent += bytes; },
                                        remote::InputLimits{64, 3}};
};

TEST_F(Connection, LinesMayComeInPiecesAndEndInCarriageReturnLineFeed)
{
    connection.received("*OP");
    EXPECT_EQ(sent, "");
    connection.received("C?\r\n*OPC?;*OPC?\n*CLS\n*ESR");
    EXPECT_EQ(sent, "1\n1;1\n");
    connection.received("?\n");
    EXPECT_EQ(sent, "1\n1;1\n0\n");
}

// An over-long line is dropped whole, with an error in the queue; the next line is served.
TEST_F(Connection, AnOverlongLineIsDroppedAndReported)
{
    connection.received(std::string(50, 'A'));
    connection.received(std::string(50, 'B') + "\n*OPC?\n");
    EXPECT_EQ(sent, "1\n");
    connection.received("SYST:ERR?\n");
    EXPECT_EQ(sent, "1\n-363,\"Input buffer overrun;a line over 64 bytes was dropped\"\n");
}

// While a command waits, later lines wait behind it, in order; the
// transport is told to stop reading when too many wait.
TEST_F(Connection, LinesWaitBehindAWaitingCommand)
{
    connection.received("KIT:LOCK?\n*OPC?\n");
    EXPECT_EQ(sent, "");
    EXPECT_FALSE(connection.saturated());
    connection.received("*IDN?\n*ESR?\n");
    EXPECT_TRUE(connection.saturated());
    s.kit.pendingLock({false, "Tx not locked"});
    EXPECT_TRUE(sent.starts_with("0,\"Tx not locked\"\n1\nMorvane,")) << sent;
    EXPECT_TRUE(sent.ends_with("\n0\n")) << sent;
    EXPECT_FALSE(connection.saturated());
}

// A client that goes away mid-command leaves nothing behind that could run later.
TEST(ConnectionGone, AVerdictAfterTheClientLeftIsDropped)
{
    ScpiBench s;
    std::string sent;
    auto connection =
        std::make_unique<remote::RemoteConnection>(s.kit, s.info, [&](std::string bytes) { sent += bytes; });
    connection->received("KIT:LOCK?\n");
    connection.reset();
    s.kit.pendingLock({true, "Rx and Tx locked at 60.48 GHz"});
    EXPECT_EQ(sent, "");
}

} // namespace
} // namespace pelmora::test
