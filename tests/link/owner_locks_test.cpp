// SPDX-License-Identifier: MIT
#include "link/lock_directory.h"
#include "link/owner_locks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {
namespace {

// Checks the lock files that give a device to one program at a time: who gets a lock, who is named
// as its holder, what the file contains, and which files and directories are refused. The fixture
// gives a test a root directory of its own, named by process and test, and removes it afterwards.
// The lock directory inside it is left for OwnerLocks to create, so tests open OwnerLocks first or
// plant something else in its place. A lock is held as long as a copy of its handle lives, so the
// scope of the LockAttempt variables matters. The last two tests check the naming of the directory
// and of the lock files.
class OwnerLocksTest : public ::testing::Test {
protected:
    OwnerLocksTest()
        : root(std::filesystem::temp_directory_path() /
               ("pelmora-locks-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          dir(root / "locks")
    {
        // A run that was cut short may have left a directory under the same process id.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~OwnerLocksTest() override { std::filesystem::remove_all(root); }

    std::unique_ptr<OwnerLocks> open(const std::string& program)
    {
        Result<std::unique_ptr<OwnerLocks>> opened = OwnerLocks::open(dir, program);
        EXPECT_TRUE(opened.value) << opened.error;
        // A failure is recorded and a null pointer returned; the caller must not use it.
        return opened.value ? std::move(*opened.value) : nullptr;
    }

    std::string contents(const std::string& name) const
    {
        // A file that cannot be opened gives an empty text too, the same as a free lock.
        std::ifstream in(dir / lockFileName(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Must stay declared before dir, which is built from it.
    const std::filesystem::path root;
    const std::filesystem::path dir;
    // The same for all OwnerLocks in a test, so the program name tells the holders apart.
    const std::string pid = std::to_string(::getpid());
};

// Within one test process, a second OwnerLocks stands for another process:
// its locks conflict with the first's as another process's would.
TEST_F(OwnerLocksTest, ASecondHolderIsRefusedAndToldWhoHoldsIt)
{
    auto gui = open("pelmora");
    auto cli = open("pelmora-cli");
    // A result that tests true is an error, hence ASSERT_FALSE for success.
    ASSERT_FALSE(gui->setRemoteAddress("127.0.0.1:5025"));
    const LockAttempt held = gui->acquire("/dev/hidraw3");
    ASSERT_TRUE(held.lock) << held.error;

    const LockAttempt refused = cli->acquire("/dev/hidraw3");
    EXPECT_FALSE(refused.lock);
    // Tells a device held by someone else from a lock that could not be tried at all, as with the
    // symlink below.
    EXPECT_TRUE(refused.inUse);
    EXPECT_EQ(refused.owner, (OwnerLine{"pelmora", ::getpid(), "127.0.0.1:5025"}));
    EXPECT_TRUE(cli->acquire("/dev/hidraw4").lock) << "another device is another lock";
    EXPECT_EQ(std::filesystem::status(dir).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::status(dir / lockFileName("/dev/hidraw3")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(OwnerLocksTest, OneProcessTakesItsOwnLockAgainAndLetsGoWithTheLastHolder)
{
    auto gui = open("pelmora");
    auto cli = open("pelmora-cli");
    LockAttempt writeHandle = gui->acquire("/dev/hidraw3");
    LockAttempt readHandle = gui->acquire("/dev/hidraw3");
    ASSERT_TRUE(writeHandle.lock && readHandle.lock);
    // The same lock object, not a second one on the same file: both handles share it.
    EXPECT_EQ(writeHandle.lock, readHandle.lock);
    EXPECT_EQ(contents("/dev/hidraw3"), "pelmora " + pid + "\n");

    writeHandle.lock.reset();
    EXPECT_TRUE(cli->acquire("/dev/hidraw3").inUse) << "still held through the other copy";
    readHandle.lock.reset();
    EXPECT_EQ(contents("/dev/hidraw3"), "") << "a free device's lock names nobody";
    // Kept in a variable, because the file is read while the lock is held.
    const LockAttempt taken = cli->acquire("/dev/hidraw3");
    EXPECT_TRUE(taken.lock);
    EXPECT_EQ(contents("/dev/hidraw3"), "pelmora-cli " + pid + "\n");
}

TEST_F(OwnerLocksTest, TheRemoteAddressIsWrittenIntoEveryLockHeldAndTaken)
{
    auto gui = open("pelmora");
    const LockAttempt rx = gui->acquire("/dev/hidraw3");
    const LockAttempt tx = gui->acquire("/dev/hidraw4");
    {
        // Let go at the end of this block, before the address is set.
        const LockAttempt gone = gui->acquire("/dev/hidraw5");
    }
    // Rewrites the two locks held now, and is remembered for the one taken next.
    ASSERT_FALSE(gui->setRemoteAddress("127.0.0.1:5025"));
    const LockAttempt later = gui->acquire("/dev/hidraw6");
    for (const char* name : {"/dev/hidraw3", "/dev/hidraw4", "/dev/hidraw6"})
        EXPECT_EQ(contents(name), "pelmora " + pid + " 127.0.0.1:5025\n") << name;
    EXPECT_EQ(contents("/dev/hidraw5"), "") << "let go before: not claimed again";

    ASSERT_FALSE(gui->setRemoteAddress(""));
    EXPECT_EQ(contents("/dev/hidraw3"), "pelmora " + pid + "\n") << "the port closed";
}

TEST_F(OwnerLocksTest, APlantedLockFileSymlinkIsNotFollowed)
{
    // Opened first, so that the directory exists and the symlink can be put into it.
    auto gui = open("pelmora");
    const std::filesystem::path victim = root / "victim";
    std::ofstream(victim) << "precious";
    std::filesystem::create_symlink(victim, dir / lockFileName("/dev/hidraw3"));

    const LockAttempt refused = gui->acquire("/dev/hidraw3");
    EXPECT_FALSE(refused.lock);
    EXPECT_FALSE(refused.inUse);
    // The system's text for ELOOP, which open(2) gives when told not to follow a symlink.
    EXPECT_EQ(refused.error, "the lock file '" + (dir / lockFileName("/dev/hidraw3")).string() +
                                 "' cannot be opened: Too many levels of symbolic links");
    std::ifstream in(victim);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "precious");
}

TEST_F(OwnerLocksTest, ALockDirectoryThatIsNotPrivatelyOursIsRefused)
{
    const std::filesystem::path elsewhere = root / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, dir);
    const Result<std::unique_ptr<OwnerLocks>> viaLink = OwnerLocks::open(dir, "pelmora");
    EXPECT_FALSE(viaLink.value);
    EXPECT_EQ(viaLink.error, "cannot use the lock directory '" + dir.string() + "': it is a symbolic link");
    // Nothing may be created through the link before it is refused.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    // Removes the link, not its target, to make room for a real directory.
    std::filesystem::remove(dir);

    std::filesystem::create_directories(dir);
    // Open to everybody but owned by us: this is put right, not refused.
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    ASSERT_TRUE(open("pelmora"));
    EXPECT_EQ(std::filesystem::status(dir).permissions(), std::filesystem::perms::owner_all)
        << "our own, made private again";

    // The checks above have run by now; only the part with a foreign owner is left out.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the directory to another user";
    ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
    const Result<std::unique_ptr<OwnerLocks>> foreign = OwnerLocks::open(dir, "pelmora");
    EXPECT_FALSE(foreign.value);
    EXPECT_EQ(foreign.error,
              "cannot use the lock directory '" + dir.string() + "': it belongs to another user (uid 65534)");
}

TEST(LockDirectory, IsTheRuntimeDirectoryOrTheUsersOwnInTmp)
{
    EXPECT_EQ(lockDirectoryPath("/run/user/1000", 1000), "/run/user/1000/pelmora");
    // /tmp is shared by all users, so the user id in the name keeps their directories apart.
    EXPECT_EQ(lockDirectoryPath(nullptr, 1000), "/tmp/pelmora-1000");
    EXPECT_EQ(lockDirectoryPath("", 1000), "/tmp/pelmora-1000");
    EXPECT_EQ(lockDirectoryPath("run/user", 1000), "/tmp/pelmora-1000") << "a relative path is ignored";
}

TEST(LockFileName, EveryNameHasAFileOfItsOwnThatFitsTheFileSystem)
{
    EXPECT_EQ(lockFileName("/dev/hidraw3"), "%2Fdev%2Fhidraw3.lock");
    EXPECT_EQ(lockFileName("/home/me/sim/sim:0"), "%2Fhome%2Fme%2Fsim%2Fsim%3A0.lock");
    // Longer than the 255 bytes a file name may have, so escaping alone cannot produce a usable
    // name.
    const std::string deep(300, 'd');
    // "a/b" and "a%2Fb" would meet if the percent sign were not escaped. The long names differ
    // only near their end or their start, so cutting either off would make two of them equal.
    const std::string names[] = {
        "a/b", "a%2Fb", "a_b", "..", "/" + deep + "/sim:0", "/" + deep + "/sim:1", "/x" + deep + "/sim:0"};
    std::set<std::string> files;
    for (const std::string& name : names) {
        const std::string file = lockFileName(name);
        EXPECT_LE(file.size(), 255U) << name;
        EXPECT_EQ(file.find('/'), std::string::npos) << name;
        files.insert(file);
    }
    // A set drops duplicates, so an equal count means no two names share a file.
    EXPECT_EQ(files.size(), std::size(names));
}

} // namespace
} // namespace pelmora
