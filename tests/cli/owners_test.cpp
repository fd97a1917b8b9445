// SPDX-License-Identifier: MIT
#include "cli_run.h"
#include "held_by_child.h"
#include "link/controller_session.h"
#include "link/owner_locks.h"
#include "session/session_resources.h"
#include "session_fixture.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

namespace pelmora::test {
namespace {

// The test process stands in for another program that holds some of the
// virtual boards' controllers (their locks, not the state directory).
class Owners : public CliRun {
protected:
    // Takes the locks of these boards as `pelmora` would, naming remote.
    void hold(const std::vector<std::string>& paths, const std::string& remote)
    {
        // The directory has to be the one the command line looks in, or the two would not see each
        // other's locks. The ASSERT macros below return without a value, which is why this helper
        // is void.
        Result<std::unique_ptr<OwnerLocks>> opened = OwnerLocks::open(runtimeDir / "pelmora", "pelmora");
        ASSERT_TRUE(opened.value) << opened.error;
        gui = std::move(*opened.value);
        ASSERT_FALSE(gui->setRemoteAddress(remote));
        for (const std::string& path : paths) {
            // The lock is named by the state directory and the board's path together, so "sim:0"
            // of another state directory is a different controller.
            LockAttempt attempt = gui->acquire((stateDir / path).string());
            ASSERT_TRUE(attempt.lock) << attempt.error;
            held.push_back(std::move(attempt.lock));
        }
    }

    // Members are destroyed in reverse order: the locks in held go first, then the OwnerLocks they
    // were taken from.
    std::unique_ptr<OwnerLocks> gui;
    std::vector<std::shared_ptr<DeviceLock>> held;
    const std::string pid = std::to_string(::getpid());
};

TEST_F(Owners, ListShowsWhoHoldsAController)
{
    // Only the receiver's controller is held, so the list is partly successful: status 0, the held
    // board named as in use, and the transmitter read as usual.
    hold({"sim:0"}, "127.0.0.1:5025");

    const CliOutcome text = simulated({"list"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(linesOf(text.out),
              (std::vector<std::string>{"in use\t#0\tsim:0\tpelmora (PID " + pid + ") 127.0.0.1:5025",
                                        "tx\t1\tsim:1\tTX10232\tFW 1.4.7"}));
    EXPECT_EQ(linesOf(text.err),
              std::vector<std::string>{"pelmora-cli: warning: #0 sim:0: in use by pelmora (PID " + pid +
                                       "); reach it through its remote-control port: "
                                       "pelmora-cli --connect 127.0.0.1:5025 COMMAND"});
    // The held controller is device 0, and not even the discovery request may reach it.
    for (const std::string& write : wireWrites())
        EXPECT_TRUE(write.starts_with("#1 ")) << write;

    const auto json = nlohmann::json::parse(simulated({"--json", "list"}).out);
    EXPECT_EQ(json["controllers"][0], nlohmann::json::parse(R"({"device": 0, "path": "sim:0",
        "inUse": {"program": "pelmora", "pid": )" + pid + R"(, "remote": "127.0.0.1:5025"}})"));
    EXPECT_EQ(json["controllers"][1]["board"], "tx");
}

TEST_F(Owners, WithEveryControllerHeldListFailsNamingTheHolder)
{
    // With no remote address to offer, the advice changes from --connect to starting the holder
    // with --remote.
    hold({"sim:0", "sim:1"}, "");
    const std::string finding =
        "in use by pelmora (PID " + pid + "); start it with --remote to share the kit, or close it";

    const CliOutcome listed = simulated({"list"});
    EXPECT_EQ(listed.status, 1);
    EXPECT_EQ(listed.out, "");
    EXPECT_EQ(
        linesOf(listed.err),
        (std::vector<std::string>{"pelmora-cli: Neither Rx nor Tx Devices Detected",
                                  "pelmora-cli: #0 sim:0: " + finding, "pelmora-cli: #1 sim:1: " + finding}));

    // Asking for the transmitter still names both holders, not just device 1.
    const CliOutcome rows = simulated({"rows", "tx"});
    EXPECT_EQ(rows.status, 1);
    EXPECT_EQ(linesOf(rows.err),
              (std::vector<std::string>{
                  "pelmora-cli: no transmitter controller found among the HID devices with vendor id 04d8",
                  "pelmora-cli: #0 sim:0: " + finding, "pelmora-cli: #1 sim:1: " + finding}));
    EXPECT_TRUE(wireWrites().empty());
}

// Two real processes on one state directory: the child runs as the program
// would, then serves its remote-control port.
TEST_F(Owners, ASecondProgramOnTheSameBoardsIsToldWhoHoldsThem)
{
    std::ostringstream traces;
    RecordingMessages messages;
    std::unique_ptr<SessionResources> resources; // the child's, kept until it ends
    // Declared after the resources because it uses their backend: it is destroyed before them.
    std::unique_ptr<ControllerSession> session;
    HeldByChild program([&] {
        SessionOptions options;
        options.simulate = true;
        options.simState = stateDir;
        Result<std::unique_ptr<SessionResources>> opened = openSession(options, "pelmora", clock, traces);
        if (!opened.value)
            return false;
        resources = std::move(*opened.value);
        session = std::make_unique<ControllerSession>(resources->backend(), resources->linkContext(messages),
                                                      resources->vendorId());
        session->DetectControllers();
        // The child counts as holding the boards once the receiver is found and the address is
        // accepted, for which an empty result stands.
        return session->present(eCT_RX) && resources->setRemoteAddress("127.0.0.1:5025").empty();
    });
    ASSERT_TRUE(program.holding());
    const long programPid = program.pid();
    const std::string reach =
        "; reach it through its remote-control port: pelmora-cli --connect 127.0.0.1:5025 COMMAND";

    // Here the refusal is about the state directory, which the child has open. The tests above
    // hold just the controllers' locks, so there the command got as far as the boards.
    const CliOutcome refused = simulated({"list"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "pelmora-cli: the virtual boards' state directory '" + stateDir.string() +
                               "' is in use by pelmora (PID " + std::to_string(programPid) + ")" + reach +
                               "\n");
    // Its controllers' locks name it too, whatever reached them another way.
    auto opened = OwnerLocks::open(runtimeDir / "pelmora", "pelmora-cli");
    ASSERT_TRUE(opened.value) << opened.error;
    const std::unique_ptr<OwnerLocks> ours = std::move(*opened.value);
    const LockAttempt receiver = ours->acquire((stateDir / "sim:0").string());
    EXPECT_TRUE(receiver.inUse);
    // The child set its address after it had detected the boards, and the owner line must still
    // carry it. The PID is the child's, not that of this test process.
    EXPECT_EQ(receiver.owner, (OwnerLine{"pelmora", programPid, "127.0.0.1:5025"}));

    // The child has to let go before the next list, which then shows one line for each of the two
    // boards.
    ASSERT_TRUE(program.release());
    const CliOutcome after = simulated({"list"});
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(linesOf(after.out).size(), 2U) << "taken over once the program has ended";
}

} // namespace
} // namespace pelmora::test
