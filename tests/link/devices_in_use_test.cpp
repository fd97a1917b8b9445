// SPDX-License-Identifier: MIT
#include "held_by_child.h"
#include "link/owner_locks.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace pelmora::test {
namespace {

using emu::BoardKind;

// Virtual boards kept in a state directory, so that they have lock names as
// real controllers do, and a lock directory of the test's own.
class DevicesInUse : public ::testing::Test {
protected:
    // Process ID and test name make the directory unique. Its lock files are thus never shared
    // with another test, nor with a program really running on this machine.
    DevicesInUse()
        : root(std::filesystem::temp_directory_path() /
               ("pelmora-in-use-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          lockDir(root / "locks")
    {
        std::filesystem::remove_all(root);
        auto config = simulate({BoardKind::Receiver, BoardKind::Transmitter});
        config.stateDirectory = root / "state";
        bench = std::make_unique<VirtualBench>(config);
    }
    ~DevicesInUse() override { std::filesystem::remove_all(root); }

    // Every call opens a separate OwnerLocks, and two of them in one process conflict as two
    // programs would. EXPECT is used because ASSERT cannot return from a function that has a
    // result; after a failure the pointer is null.
    std::unique_ptr<OwnerLocks> locks(const std::string& program) const
    {
        Result<std::unique_ptr<OwnerLocks>> opened = OwnerLocks::open(lockDir, program);
        EXPECT_TRUE(opened.value) << opened.error;
        return opened.value ? std::move(*opened.value) : nullptr;
    }

    // The context keeps only a pointer, so `ownerLocks` must outlive the session. The tests
    // declare it first for that reason.
    LinkContext context(OwnerLocks& ownerLocks)
    {
        LinkContext context = bench->context();
        context.ownerLocks = &ownerLocks;
        return context;
    }

    // The devices written to since the last call.
    std::vector<int> writtenTo()
    {
        // One element per write, so a device written to twice would appear twice. Taking the wire
        // log empties it, which is what limits the result to the time since the last call.
        std::vector<int> devices;
        for (const WireEvent& event : bench->takeWire())
            if (event.mark == '>')
                devices.push_back(event.device);
        return devices;
    }

    const std::filesystem::path root;
    // Declared after `root`, from which it is initialised.
    const std::filesystem::path lockDir;
    std::unique_ptr<VirtualBench> bench;
};

// Two real processes: the child holds the receiver's lock as a program that
// serves its remote-control port would.
TEST_F(DevicesInUse, AControllerAnotherProgramHoldsIsFoundButNeverWrittenTo)
{
    // Declared outside the lambda, because a local would release the lock as soon as the lambda
    // returned.
    Result<std::unique_ptr<OwnerLocks>> gui; // the child's, kept until it ends
    LockAttempt held;
    HeldByChild holder([&] {
        gui = OwnerLocks::open(lockDir, "pelmora");
        held = gui.value ? (*gui.value)->acquire(bench->backend->lockName("sim:0")) : LockAttempt{};
        // The child counts as holding only if it has the lock and setRemoteAddress() reported no
        // error. The address is what the finding below tells the user to connect to.
        return held.lock && !(*gui.value)->setRemoteAddress("127.0.0.1:5025");
    });
    ASSERT_TRUE(holder.holding());
    const long holderPid = holder.pid();

    auto ours = locks("pelmora-cli");
    ControllerSession session(*bench->backend, context(*ours), kDefaultControllerVendorId);
    session.DetectControllers();

    EXPECT_FALSE(session.present(eCT_RX));
    EXPECT_TRUE(session.present(eCT_TX));
    // Detection writes once to each controller it may open, so the single 1 is the transmitter.
    // The receiver must be recognised as held before anything is sent to it.
    EXPECT_EQ(writtenTo(), std::vector<int>{1}) << "nothing reached the held controller";
    // A reference on purpose: the checks after the release look at the same report once the
    // session has updated it.
    const DiscoveryReport& report = session.discoveryReport();
    ASSERT_EQ(report.found.size(), 2U);
    EXPECT_EQ(report.found[0].problem, DiscoveryProblem::InUse);
    EXPECT_EQ(report.found[0].owner, (OwnerLine{"pelmora", holderPid, "127.0.0.1:5025"}));
    EXPECT_EQ(discoveryFindings(report, {}, kDefaultControllerVendorId),
              std::vector<std::string>{"#0 sim:0: in use by pelmora (PID " + std::to_string(holderPid) +
                                       "); reach it through its remote-control port: pelmora-cli --connect "
                                       "127.0.0.1:5025 COMMAND"});
    EXPECT_TRUE(bench->messages.shown.empty());

    // The holder's end lets go of its lock: the next look takes it over.
    ASSERT_TRUE(holder.release());
    // Returns just what this look added. The transmitter is already attached, so it is neither
    // listed nor written to again.
    EXPECT_EQ(session.findMissingControllers(), std::vector<ChipType>{eCT_RX});
    EXPECT_EQ(writtenTo(), std::vector<int>{0});
    // The receiver's earlier entry is replaced, not joined by a second one, and its problem is
    // cleared.
    ASSERT_EQ(report.found.size(), 2U) << "one entry per interface";
    EXPECT_EQ(report.found[0].path, "sim:0");
    EXPECT_FALSE(report.found[0].problem);
    EXPECT_TRUE(discoveryFindings(report, {}, kDefaultControllerVendorId).empty());
}

TEST_F(DevicesInUse, AProgramNeverConflictsWithItself)
{
    auto ours = locks("pelmora");
    auto other = locks("pelmora-cli");
    ControllerSession session(*bench->backend, context(*ours), kDefaultControllerVendorId);
    session.DetectControllers();
    // The second detection meets locks that this session's own links hold. Taking them for another
    // program's would lose both boards.
    session.DetectControllers(); // examined again while its links hold the locks
    EXPECT_TRUE(session.present(eCT_RX));
    EXPECT_TRUE(session.present(eCT_TX));
    // The locks must have survived the second detection as well, so the other program is still
    // turned away from both.
    for (const char* path : {"sim:0", "sim:1"})
        EXPECT_TRUE(other->acquire(bench->backend->lockName(path)).inUse) << path;
}

TEST_F(DevicesInUse, AControllerLeftUnusedIsLetGo)
{
    // The fixture's bench has one board of each kind, so this test builds its own with two
    // receivers and a separate state directory.
    auto config = simulate({BoardKind::Receiver, BoardKind::Receiver});
    config.stateDirectory = root / "two-receivers";
    VirtualBench pair(config);
    auto ours = locks("pelmora");
    auto other = locks("pelmora-cli");
    LinkContext context = pair.context();
    context.ownerLocks = ours.get();
    ControllerSession session(*pair.backend, context, kDefaultControllerVendorId);
    session.DetectControllers();
    EXPECT_TRUE(other->acquire(pair.backend->lockName("sim:0")).inUse);
    // The session uses one receiver, sim:0. Keeping the second one's lock would shut other
    // programs out of a controller that nobody is using.
    EXPECT_TRUE(other->acquire(pair.backend->lockName("sim:1")).lock) << "the second receiver is not used";
}

TEST_F(DevicesInUse, ALockFileThatCannotBeUsedKeepsTheControllerClosed)
{
    // Has to come before the link is made: opening the locks creates `lockDir`, which nothing else
    // in this test does.
    auto ours = locks("pelmora");
    // The link stands exactly where the receiver's lock file belongs and points to a file that
    // does not exist.
    std::filesystem::create_symlink(root / "victim",
                                    lockDir / lockFileName(bench->backend->lockName("sim:0")));
    ControllerSession session(*bench->backend, context(*ours), kDefaultControllerVendorId);
    session.DetectControllers();

    EXPECT_FALSE(session.present(eCT_RX));
    EXPECT_EQ(writtenTo(), std::vector<int>{1});
    // Opening the lock file through the link would have created the target, so its absence shows
    // that the link was not followed.
    EXPECT_FALSE(std::filesystem::exists(root / "victim"));
    EXPECT_EQ(discoveryFindings(session.discoveryReport(), {}, kDefaultControllerVendorId),
              std::vector<std::string>{"#0 sim:0: cannot be locked for this program: the lock file '" +
                                       (lockDir / lockFileName(bench->backend->lockName("sim:0"))).string() +
                                       "' cannot be opened: Too many levels of symbolic links"});
}

} // namespace
} // namespace pelmora::test
