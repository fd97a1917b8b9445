// SPDX-License-Identifier: MIT
#include "emu/state_directory.h"
#include "emu/virtual_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pelmora::emu {
namespace {

using Report = std::array<std::uint8_t, 33>;

// Runs virtual boards on a real temporary directory and checks what survives from one backend to
// the next. A backend stands for one program run: it locks the directory, loads the board files
// and saves a board when it changes, and its destruction frees the lock. Tests therefore drop one
// backend before opening another, except where a refusal is wanted. Requests carry the kind in
// byte 1, the code in byte 2 and the fill in bytes 3 to 17, one for each of the 15 rows. Problems
// come out as queued warnings and errors, or through a handler.
Report request(std::uint8_t kind, std::uint8_t code, std::uint8_t fill = 0)
{
    Report report{};
    report[1] = kind;
    report[2] = code;
    std::fill(report.begin() + 3, report.begin() + 18, fill);
    return report;
}

class StateDirectoryTest : public ::testing::Test {
protected:
    // The process ID and the test name keep parallel runs apart. Leftovers of an earlier process
    // with the same ID are wiped. The directory is not created here, so a test that plants files
    // must create it first.
    StateDirectoryTest()
        : dir(std::filesystem::temp_directory_path() /
              ("pelmora-emu-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(dir);
    }
    ~StateDirectoryTest() override { std::filesystem::remove_all(dir); }

    // Hands back the raw result, for tests that expect the directory to be refused.
    Result<std::unique_ptr<VirtualBackend>> create()
    {
        return VirtualBackend::create({{BoardKind::Receiver, BoardKind::Transmitter}, {}, dir}, clock);
    }

    // Turns an error into a test failure and a null pointer, since a function that returns a value
    // cannot use ASSERT. The lock is held for as long as the caller keeps the result, so a
    // temporary, as in send(*open(), ...), is a complete run.
    std::unique_ptr<VirtualBackend> open()
    {
        auto created = create();
        EXPECT_TRUE(created.value) << created.error;
        return created.value ? std::move(*created.value) : nullptr;
    }

    // One query on board 0, as a run of the command-line tool would do it.
    std::uint8_t ask(VirtualBackend& backend, std::uint8_t code, std::size_t at = 2)
    {
        auto device = backend.open("sim:0");
        Report in{};
        EXPECT_TRUE(device->write(request(1, code)));
        EXPECT_EQ(device->read(in, 100).status, HidReadStatus::Ok);
        return in[at];
    }

    // The handle lives just for this write. Success means that the board took the request; a state
    // that could not be saved is reported through takeErrors instead.
    void send(VirtualBackend& backend, const Report& report)
    {
        EXPECT_TRUE(backend.open("sim:0")->write(report));
    }

    std::filesystem::path dir;
    // Backends work against this clock, so it must outlive them; the tests hold them as locals.
    VirtualClock clock;
};

TEST_F(StateDirectoryTest, BoardsKeepTheirStateAcrossRuns)
{
    send(*open(), request(2, 0x01, 0x42)); // one run writes rows
    {
        auto second = open(); // the next saves them and changes them again
        EXPECT_EQ(ask(*second, 0x01, 5), 0x42);
        EXPECT_EQ(ask(*second, 0x09), 1);
        // Saving makes 0x42 the row value to return to. The two writes after it change the live
        // state alone, which the file keeps apart from the saved one.
        send(*second, request(2, 0x03));
        send(*second, request(2, 0x01, 0x17));
        send(*second, request(2, 0x0B, 0x00));
    }
    {
        auto third = open();
        EXPECT_EQ(ask(*third, 0x01, 5), 0x17);
        EXPECT_EQ(ask(*third, 0x0B), 0);
        // The power cycle drops the live 0x17 and goes back to the saved rows.
        ASSERT_TRUE(third->powerCycle(0));
    }
    auto fourth = open();
    EXPECT_EQ(ask(*fourth, 0x01, 5), 0x42);
    EXPECT_EQ(ask(*fourth, 0x0B), 1);
    // The reset count starts at 1 and the power cycle makes it 2; opening the directory again adds
    // nothing.
    EXPECT_EQ(ask(*fourth, 0x0A), 2);
    EXPECT_EQ(ask(*fourth, 0x09), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "board-0-rx.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "board-1-tx.json")) << "saved on change only";
    EXPECT_TRUE(fourth->takeWarnings().empty());
}

TEST_F(StateDirectoryTest, TransmitterKeepsItsVideoSkewsAcrossRuns)
{
    VideoSkews live{};
    live[0] = 11;
    VideoSkews saved{};
    saved[0] = 22;
    {
        auto first = open();
        // The order matters: saving copies what is live at that moment, so 22 is written and saved
        // before 11 replaces it as the live value.
        ASSERT_TRUE(first->writeVideoSkews(1, saved));
        ASSERT_TRUE(first->saveVideoSkews(1));
        ASSERT_TRUE(first->writeVideoSkews(1, live));
    }
    auto second = open();
    EXPECT_EQ(second->readVideoSkews(1), live);
    ASSERT_TRUE(second->powerCycle(1));
    EXPECT_EQ(second->readVideoSkews(1), saved);
    EXPECT_FALSE(second->readVideoSkews(0)) << "the receiver has no video interface";
    EXPECT_FALSE(std::filesystem::exists(dir / "board-0-rx.json"));
}

TEST_F(StateDirectoryTest, SecondProgramIsRefusedWithItsHolderNamed)
{
    const std::string pid = std::to_string(::getpid());
    const std::string refusal =
        "the virtual boards' state directory '" + dir.string() + "' is in use by pelmora (PID " + pid + ")";
    // Both opens come from this process, so the lock has to conflict between two holders even when
    // they share a PID.
    const auto holder = StateDirectory::open(dir, thisProcess("pelmora"));
    ASSERT_TRUE(holder.value) << holder.error;

    const auto second = StateDirectory::open(dir, thisProcess("pelmora-cli"));
    EXPECT_FALSE(second.value);
    EXPECT_EQ(second.error, refusal + "; start it with --remote to share the kit, or close it");

    // With an address on record, the refusal tells the user how to connect instead of suggesting a
    // restart.
    ASSERT_FALSE((*holder.value)->setOwner({"pelmora", ::getpid(), "127.0.0.1:5025"}));
    EXPECT_EQ(StateDirectory::open(dir, thisProcess("pelmora-cli")).error,
              refusal +
                  "; reach it through its remote-control port: pelmora-cli --connect 127.0.0.1:5025 COMMAND");

    // The lock is still held, so the open must fail even though there is no name left to report.
    std::filesystem::remove(dir / "owner"); // as a crash right after the lock was taken leaves it
    EXPECT_EQ(StateDirectory::open(dir, thisProcess("pelmora-cli")).error,
              "the virtual boards' state directory '" + dir.string() + "' is in use by another program");
}

TEST_F(StateDirectoryTest, TheNextProgramTakesOverAndNamesItself)
{
    // Each result dies with its statement and frees the lock, so the second open succeeds. It
    // gives no address, so nothing of the first owner's may remain in the file.
    ASSERT_TRUE(StateDirectory::open(dir, {"pelmora", 1, "127.0.0.1:5025"}).value);
    ASSERT_TRUE(StateDirectory::open(dir, {"pelmora-cli", 2, ""}).value);
    std::ifstream in(dir / "owner");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "pelmora-cli 2\n");
}

TEST_F(StateDirectoryTest, BoardsAreLockedUnderTheDirectorysAbsolutePath)
{
    EXPECT_EQ(open()->lockName("sim:1"), dir.string() + "/sim:1");

    std::filesystem::create_directories(dir);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // Read back instead of reusing dir, because the system may resolve links in the temporary
    // path.
    const std::filesystem::path here = std::filesystem::current_path();
    auto relative = VirtualBackend::create({{BoardKind::Receiver}, {}, "relative"}, clock);
    // The working directory belongs to the whole process, so it is restored before an ASSERT can
    // leave the test. The lock name must still point to the place that was current when the
    // backend was created.
    std::filesystem::current_path(before);
    ASSERT_TRUE(relative.value) << relative.error;
    EXPECT_EQ((*relative.value)->lockName("sim:0"), (here / "relative" / "sim:0").string());

    auto inMemory = VirtualBackend::create({}, clock);
    EXPECT_EQ((*inMemory.value)->lockName("sim:0"), "") << "no other program can reach it";
}

TEST_F(StateDirectoryTest, UnreadableFileStartsFromTheFactoryStateWithAWarning)
{
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the text is flushed and the file closed before the backend
    // reads it.
    std::ofstream(dir / "board-1-tx.json") << "{\"rows\": 12";
    auto backend = open();
    const auto warnings = backend->takeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("board-1-tx.json"), std::string::npos) << warnings[0];
    EXPECT_EQ(backend->board(1)->state(), VirtualBoard::factoryState(BoardKind::Transmitter));
    EXPECT_TRUE(backend->takeWarnings().empty());
}

TEST_F(StateDirectoryTest, PlantedTemporarySymlinkIsNotFollowed)
{
    // This file lies beside the test directory, where the fixture's cleanup does not reach, so the
    // test removes it itself.
    const std::filesystem::path victim = dir.string() + "-victim";
    std::ofstream(victim) << "precious";
    std::filesystem::create_directories(dir);
    std::filesystem::create_symlink(victim, dir / "board-0-rx.json.tmp");

    send(*open(), request(2, 0x01, 0x42));

    std::ifstream in(victim);
    std::string contents;
    std::getline(in, contents);
    std::filesystem::remove(victim);
    EXPECT_EQ(contents, "precious");
    EXPECT_EQ(ask(*open(), 0x01, 5), 0x42) << "the state was saved all the same";
}

TEST_F(StateDirectoryTest, TemporaryFilesOfCutShortSavesAreRemovedAndNothingElse)
{
    const std::filesystem::path victim = dir.string() + "-victim";
    std::ofstream(victim) << "precious";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "board-0-rx.json.tmp-123-0") << "{";
    // The link must go, but the file it points to must stay.
    std::filesystem::create_symlink(victim, dir / "board-1-tx.json.tmp-123-1");
    std::ofstream(dir / "notes.txt") << "mine";

    std::ofstream(dir / "owner.tmp-123-2") << "pelmora 12";

    auto backend = open();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before the comparison. The backend
    // is still open, which is why owner is among them.
    std::ranges::sort(names);
    const bool victimKept = std::filesystem::exists(victim);
    std::filesystem::remove(victim);
    EXPECT_EQ(names, (std::vector<std::string>{"notes.txt", "owner"}));
    EXPECT_TRUE(victimKept);
}

TEST_F(StateDirectoryTest, LockSurvivesDeletionOfTheLockFile)
{
    auto first = open();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    // The directory is now empty while first still lives, so the lock cannot depend on a file
    // inside it. create() is used because open() would count the refusal as a test failure.
    EXPECT_FALSE(create().value) << "a second program got the directory after its lock file was deleted";
}

TEST_F(StateDirectoryTest, UnusableFileIsMovedAsideNeverOverwritten)
{
    struct Case {
        const char* name;
        const char* contents; // null: a directory stands where the file should be
    };
    const Case cases[] = {
        {"truncated", "{\"rows\": 12"},
        {"notAnObject", "[1, 2, 3]"},
        {"badRows", R"({"rows": "00", "autoBand": true, "savedRows": "00", "savedAutoBand": true,
                        "resetCount": 1})"},
        {"unreadable", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The backend of the previous pass is gone by now, and its lock with it, so each case
        // starts in a fresh directory.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::filesystem::path file = dir / "board-1-tx.json";
        if (c.contents)
            std::ofstream(file) << c.contents;
        else
            std::filesystem::create_directories(file / "inside");

        auto backend = open();
        ASSERT_TRUE(backend);
        EXPECT_EQ(backend->board(1)->state(), VirtualBoard::factoryState(BoardKind::Transmitter));
        // The power cycle raises the reset count and so forces a save under the original name,
        // which must not touch what was moved aside.
        EXPECT_TRUE(backend->powerCycle(1)); // a change, saved

        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().starts_with("board-1-tx.json.corrupt-"))
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        if (c.contents) {
            std::ifstream in(aside[0]);
            std::ostringstream kept;
            kept << in.rdbuf();
            EXPECT_EQ(kept.str(), c.contents);
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(aside[0] / "inside"));
        }

        const auto warnings = backend->takeWarnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("moved aside to '" + aside[0].string() + "'"), std::string::npos)
            << warnings[0];
    }
}

TEST_F(StateDirectoryTest, FailedSaveIsAnErrorReportedOnceUntilASaveSucceeds)
{
    auto backend = open();
    const std::filesystem::path file = dir / "board-0-rx.json";
    // A directory with contents at the file's path cannot be replaced by a saved file. Call this
    // only while the path is free or holds a plain file, as remove throws on a directory that is
    // not empty.
    const auto blockSaves = [&] {
        std::filesystem::remove(file);
        std::filesystem::create_directories(file / "in-the-way");
    };

    blockSaves();
    // The board accepts both writes although neither can be saved.
    send(*backend, request(2, 0x01, 0x11));
    send(*backend, request(2, 0x01, 0x12));
    auto errors = backend->takeErrors();
    ASSERT_EQ(errors.size(), 1u) << "the same failure again says nothing new";
    EXPECT_NE(errors[0].find("cannot save virtual board state file '" + file.string() + "'"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("the board's changes are not kept"), std::string::npos) << errors[0];
    EXPECT_TRUE(backend->takeWarnings().empty());

    std::filesystem::remove_all(file);
    // A good save clears the remembered failure, so the next one is reported again.
    send(*backend, request(2, 0x01, 0x13));
    EXPECT_TRUE(backend->takeErrors().empty());
    blockSaves();
    send(*backend, request(2, 0x01, 0x14));
    EXPECT_EQ(backend->takeErrors().size(), 1u) << "failing again after a good save is news";
    std::filesystem::remove_all(file);
    send(*backend, request(2, 0x01, 0x15));
    EXPECT_TRUE(backend->takeErrors().empty());
    // The lock must be free before a new backend can read the state back.
    backend.reset();
    EXPECT_EQ(ask(*open(), 0x01, 5), 0x15) << "once saves work again the boards' state is kept";
}

TEST_F(StateDirectoryTest, SaveIntoARemovedDirectoryFailsInsteadOfWritingElsewhere)
{
    auto backend = open();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir); // a new directory of the same name is not the one locked
    // The save must stay tied to the directory that was opened, not to whatever now has its path.
    send(*backend, request(2, 0x01, 0x42));
    EXPECT_EQ(backend->takeErrors().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(StateDirectoryTest, HandlerGetsQueuedProblemsFirstThenEachAsItHappens)
{
    std::filesystem::create_directories(dir);
    // An array is no board state, so opening queues a warning before there is a handler to take
    // it.
    std::ofstream(dir / "board-0-rx.json") << "[]";
    auto backend = open();
    std::vector<std::string> shown;
    backend->setProblemHandler([&shown](const std::string& text) { shown.push_back(text); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("moved aside"), std::string::npos) << shown[0];

    // The bad file was moved away, which frees its name for a directory that blocks the next save.
    std::filesystem::create_directories(dir / "board-0-rx.json" / "in-the-way");
    send(*backend, request(2, 0x01, 0x11));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("cannot save"), std::string::npos) << shown[1];
    // What went to the handler is not queued as well.
    EXPECT_TRUE(backend->takeWarnings().empty());
    EXPECT_TRUE(backend->takeErrors().empty());
}

TEST(DefaultStateDirectory, FollowsXdgThenHomeAndSaysWhenThereIsNeither)
{
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::filesystem::path> expected;
    };
    // A relative path counts as unset. An absolute XDG_STATE_HOME wins, then .local/state under an
    // absolute HOME, and with neither there is an error instead of a path.
    const Case cases[] = {
        {"/x/state", "/home/u", "/x/state/pelmora/sim"},
        {nullptr, "/home/u", "/home/u/.local/state/pelmora/sim"},
        {"relative", "/home/u", "/home/u/.local/state/pelmora/sim"},
        {nullptr, nullptr, std::nullopt},
        {"relative", "relative", std::nullopt},
    };
    const auto set = [](const char* name, const char* value) {
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    };
    // Copied into strings, because changing the environment can invalidate what getenv returned.
    const std::string xdg = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const auto& c : cases) {
        set("XDG_STATE_HOME", c.xdg);
        set("HOME", c.home);
        const auto found = defaultStateDirectory();
        EXPECT_EQ(found.value, c.expected) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
        if (!c.expected) {
            EXPECT_NE(found.error.find("neither XDG_STATE_HOME nor HOME is an absolute path"),
                      std::string::npos)
                << found.error;
        }
    }
    set("XDG_STATE_HOME", xdg.empty() ? nullptr : xdg.c_str());
    set("HOME", home.empty() ? nullptr : home.c_str());
}

} // namespace
} // namespace pelmora::emu
