// SPDX-License-Identifier: MIT
// pelmora-cli --connect against `pelmora-cli serve` running as a process on
// virtual boards: the same output as the command run on the controllers.
#include "cli/remote_client.h"
#include "cli_run.h"
#include "serve_process.h"

#include <asio/ip/tcp.hpp>
#include <nlohmann/json.hpp>

#include <regex>

namespace pelmora::test {
namespace {

// Runs the command-line tool with --connect against a server process and compares its status,
// output and messages with fixed texts or with the same command run on simulated boards. The
// fixture's connected() puts the server's address in front of a command's words, and simulated()
// runs the words on boards kept in the test's own state directory. A server given another
// directory has boards of its own, so both sides can start alike and change in step; a server
// given the same directory holds the boards and shuts the local command out. The last tests cover
// an answer that never comes and words refused before anything is sent.
const std::string kRows = "01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f";

class ThroughServer : public CliRun {
protected:
    // Adds no device options, since the server has the boards: --connect beside --simulate is a
    // usage error.
    CliOutcome connected(const std::vector<std::string>& args, const std::string& address)
    {
        std::vector<std::string> words{"--connect", address};
        words.insert(words.end(), args.begin(), args.end());
        return runCli(clock, words);
    }
};

// A fresh analog record each time: the readings' digits differ, never their form.
std::string masked(const std::string& text)
{
    // A run of digits becomes one mark whatever its length, so "9" and "10" compare equal and
    // "1.48 V" becomes "#.# V". Signs, points, units and labels still have to agree.
    return std::regex_replace(text, std::regex("[0-9]+"), "#");
}

// In order, each on the state the ones before left, on both sides alike.
TEST_F(ThroughServer, EachCommandPrintsWhatItPrintsOnTheControllers)
{
    struct Case {
        std::vector<std::string> args;
        // Set for commands that print analog readings; the outputs of both sides are then masked
        // before they are compared.
        bool readings = false;
    };
    // The order matters. The set gives the rows, autoband and dirty cases after it a changed state
    // to report, the save stands between the two dirty cases, and the write comes before the
    // reload so that there are odd rows to replace. A case put in between changes what the later
    // ones print, though still on both sides.
    const Case cases[] = {
        {{"identity", "rx"}},
        {{"identity", "tx", "--json"}},
        {{"rows", "tx"}},
        {{"rows", "rx", "--json"}},
        {{"set", "rx", "ifAtten=7", "autoBand=0"}},
        {{"rows", "rx"}},
        {{"autoband", "rx"}},
        {{"dirty", "rx", "--json"}},
        {{"autoband", "rx", "1", "--json"}},
        {{"autoband", "rx", "--json"}},
        {{"save", "rx"}},
        {{"dirty", "rx"}},
        {{"write", "tx", kRows}},
        {{"rows", "tx"}},
        {{"reload", "tx"}},
        {{"rows", "tx", "--json"}},
        {{"channel", "both", "540", "8", "--json"}},
        {{"channel", "tx", "wigig", "1"}},
        {{"channel", "rx", "61.02GHz"}},
        {{"fields", "rx"}},
        {{"fields", "tx", "--json"}},
        {{"rows", "tx"}},
        {{"ad", "rx"}, true},
        {{"ad", "tx", "--json"}, true},
        {{"status", "tx"}, true},
        {{"status", "rx", "--json"}, true},
        {{"decode", "rx", kRows}},
        {{"defaults", "tx", "gen3", "--json"}},
    };
    // A directory apart from the one simulated() uses: with a shared one the server would hold the
    // boards and each local run would be refused.
    ServeProcess serve(root / "served");
    ASSERT_NE(serve.address(), "") << serve.errors();
    for (const Case& c : cases) {
        std::string words;
        for (const std::string& word : c.args)
            words += " " + word;
        // Names the command in the message of a failure, as the checks are the same for every
        // case.
        SCOPED_TRACE(words);
        const CliOutcome local = simulated(c.args);
        const CliOutcome remote = connected(c.args, serve.address());
        // Ends the test rather than the case: a command that fails on both sides proves nothing,
        // and later cases build on the state this one leaves.
        ASSERT_EQ(local.status, 0) << local.err;
        EXPECT_EQ(remote.status, 0) << remote.err;
        EXPECT_EQ(remote.err, "");
        EXPECT_EQ(c.readings ? masked(remote.out) : remote.out, c.readings ? masked(local.out) : local.out);
    }
    // The server's messages are read again after it has ended, so a complaint made while stopping
    // is caught too.
    EXPECT_EQ(serve.stop(), 0) << serve.errors();
    EXPECT_EQ(serve.errors(), "");
}

// A command the server refuses fails here as it would on the controllers:
// status 1, the queue's entries as the messages.
TEST_F(ThroughServer, TheServersErrorsAreTheCommandsFailure)
{
    // With only a receiver served, a command for the transmitter is well formed and gets as far as
    // the server, which is the one to refuse it.
    ServeProcess serve(root / "served", {"--simulate=rx"});
    const CliOutcome text = connected({"rows", "tx"}, serve.address());
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, "");
    EXPECT_EQ(text.err, "pelmora-cli: -241,\"Hardware missing;no transmitter controller\"\n");
    // One missing board is enough to refuse "both". With --json the failure is a document on
    // standard output, where the text form leaves that output empty.
    const CliOutcome json = connected({"channel", "both", "wigig", "1", "--json"}, serve.address());
    EXPECT_EQ(json.status, 1);
    // Parsed documents are compared, so key order and spacing are free, but a member too many or
    // too few fails.
    EXPECT_EQ(nlohmann::json::parse(json.out), nlohmann::json::parse(R"({
        "command": "channel", "board": "both", "ok": false, "status": 1,
        "message": "-241,\"Hardware missing;no transmitter controller\"",
        "errors": ["-241,\"Hardware missing;no transmitter controller\""]})"));
    EXPECT_EQ(serve.stop(), 0);
}

TEST_F(ThroughServer, AServerThatCannotBeReachedOrRefusesSaysSo)
{
    asio::io_context io;
    asio::ip::tcp::acceptor closed(io, asio::ip::tcp::v4());
    // Port 0 lets the system pick a free port. The acceptor stays open to the end of the test, so
    // no other process can be given that port and start listening on it.
    closed.bind({asio::ip::address_v4::loopback(), 0}); // bound, not listening: connections are refused
    const std::string nowhere = "127.0.0.1:" + std::to_string(closed.local_endpoint().port());
    const CliOutcome refused = connected({"rows", "rx"}, nowhere);
    // An unreachable server is a failure at run time, status 1; a malformed address is a usage
    // error, status 2.
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "pelmora-cli: cannot reach the Pelmora remote port at " + nowhere +
                               ": Connection refused (start pelmora --remote or pelmora-cli serve)\n");

    ServeProcess serve(root / "served", {"--max-clients", "1"});
    // Takes the only place the server has, so it must outlive the command run below.
    cli::RemoteClient holder;
    ASSERT_EQ(holder.connect(*remote::parseListenAddress(serve.address()).value, std::chrono::seconds(10)),
              "");
    // A completed connect is not enough, as the system can finish the handshake before the server
    // accepts. An answer to a query shows that the server has counted this client.
    ASSERT_EQ(holder.send("*OPC?\n", std::chrono::seconds(10)), "");
    ASSERT_EQ(holder.readLine(std::chrono::seconds(10)).value, "1"); // it is in
    // The connection itself succeeds here and is then closed by the server, hence another message
    // than for a port where nothing listens.
    const CliOutcome full = connected({"rows", "rx"}, serve.address());
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "pelmora-cli: the Pelmora remote port at " + serve.address() +
                            ": the server closed the connection\n");
    // The holder is still connected: an open client must not keep the server from ending with
    // status 0.
    EXPECT_EQ(serve.stop(), 0);
    EXPECT_NE(
        serve.errors().find("pelmora-cli: refused a client from 127.0.0.1: too many clients (1 at most)"),
        std::string::npos)
        << serve.errors();
}

// The serve holds the kit; a command that wants it too is told how to reach it.
TEST_F(ThroughServer, ACommandRefusedTheKitIsToldToConnect)
{
    // The same directory as simulated() uses, so the local command below finds the boards taken.
    ServeProcess serve(stateDir);
    const CliOutcome refused = simulated({"rows", "rx"});
    EXPECT_EQ(refused.status, 1);
    // The hint has to carry the address this server really listens on, so that it can be used as
    // printed.
    EXPECT_NE(refused.err.find("pelmora-cli --connect " + serve.address()), std::string::npos) << refused.err;
    EXPECT_EQ(connected({"rows", "rx"}, serve.address()).out,
              "00 00 00 03 9e 0f c7 90 e0 00 f0 01 5f 80 75 00\n");
    EXPECT_EQ(serve.stop(), 0);
}

// A server that takes the connection and never answers does not hang the tool.
TEST(RemoteClientDeadline, NoAnswerInTimeIsATimeOut)
{
    asio::io_context io;
    // The system completes connections to a listening socket by itself, so connect and send below
    // succeed although no program ever takes the client.
    asio::ip::tcp::acceptor silent(io, {asio::ip::address_v4::loopback(), 0}); // listens, never accepts
    cli::RemoteClient client;
    ASSERT_EQ(client.connect({"127.0.0.1", silent.local_endpoint().port()}, std::chrono::seconds(10)), "");
    ASSERT_EQ(client.send("*IDN?\n", std::chrono::seconds(10)), "");
    // The only wait that has to run out, so it is short; the ten seconds above are just upper
    // limits for steps that finish at once.
    EXPECT_EQ(client.readLine(std::chrono::milliseconds(50)).error, "Connection timed out");
}

TEST_F(ThroughServer, UsageErrorsSendNothing)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Addresses must be numeric: "bench" and "localhost" are refused, not looked up. The numbers
    // sit just outside their ranges: port 0, prefix length 33 where 32 is the most, and 0 clients
    // where 1 is the least.
    for (const auto& [args, message] :
         {Case{{"--connect", "list"},
               "list does not work through a server; these do: identity, rows, write, save, reload, dirty, "
               "autoband, ad, fields, set, channel, status (and decode and defaults, which need no "
               "controller)"},
          Case{{"--connect", "--simulate", "rows", "rx"},
               "--connect runs the command on the server's boards: the device options belong to the server"},
          Case{{"--connect", "127.0.0.1:0", "rows", "rx"}, "--connect: port 0 is no server's port"},
          Case{{"--connect", "bench:5025", "rows", "rx"},
               "--connect: 'bench' is not an IPv4 or IPv6 address"},
          Case{{"serve", "--listen", "localhost:5025"},
               "--listen: 'localhost' is not an IPv4 or IPv6 address"},
          Case{{"serve", "--allow", "10.0.0.0/33"}, "--allow: '10.0.0.0/33': the prefix length is 0 to 32"},
          Case{{"serve", "--max-clients", "0"}, "--max-clients: Value 0 not in range 1 to 64"}}) {
        const CliOutcome outcome = runCli(clock, args);
        // No server runs in this test. Status 2 instead of 1 shows that the words were refused
        // before a connection was tried.
        EXPECT_EQ(outcome.status, 2) << message;
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("pelmora-cli: " + message), std::string::npos) << outcome.err;
    }
}

} // namespace
} // namespace pelmora::test
