// SPDX-License-Identifier: MIT
#include "app/pelmora_dlg.h"
#include "app/session_messages.h"
#include "base/clock.h"
#include "session/session_resources.h"
#include "ui/scripted_prompter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pelmora::test {
namespace {

// The program's start on virtual boards that keep their state, and its
// locks, in a directory of the test's own.
class SessionMessages : public ::testing::Test {
protected:
    // The directory name joins the process id and the test's name, as in
    // "pelmora-app-4711-FileMovedAsideAtStartIsShownInABox", so tests run side by side do not
    // share state or locks. dir must stay declared before runtime, whose path is built from it.
    SessionMessages()
        : dir(std::filesystem::temp_directory_path() /
              ("pelmora-app-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          runtime(dir / "runtime")
    {
        // An earlier process may have had the same id and left files under this name; a stale
        // board state or lock would change what open() reports.
        std::filesystem::remove_all(dir);
        options.simulate = true;
        options.simState = dir / "sim";
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    ~SessionMessages() override
    {
        ::unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(dir);
    }

    Result<std::unique_ptr<SessionResources>> open()
    {
        // The cases below delete the whole of dir between opens, so the runtime directory has to
        // be made anew here and not once in the constructor.
        std::filesystem::create_directories(runtime);
        return openSession(options, "pelmora", clock, err);
    }

    // The texts of the boxes shown so far.
    std::vector<std::string> boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& prompt : prompter.asked())
            texts.push_back(prompt.text.toStdString());
        return texts;
    }

    const std::filesystem::path dir;
    const std::filesystem::path runtime; // $XDG_RUNTIME_DIR
    SessionOptions options;
    VirtualClock clock;
    ScriptedPrompter prompter;
    std::ostringstream err;
};

TEST_F(SessionMessages, RefusalToStartIsShownInABoxAndOnStderr)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string message;
    };
    // Declared outside the loop because the first case leaves its session in it: that open session
    // holds the lock that makes the second open() fail. The lambda captures it by reference.
    Result<std::unique_ptr<SessionResources>> first;
    const Case cases[] = {
        {"secondProgram", [&] { first = open(); },
         "is in use by pelmora (PID " + std::to_string(::getpid()) +
             "); start it with --remote to share the kit, or close it"},
        {"plantedLockDirectory",
         [&] {
             std::filesystem::create_directories(runtime);
             std::filesystem::create_directory_symlink(dir, runtime / "pelmora");
         },
         "cannot use the lock directory '" + (runtime / "pelmora").string() + "': it is a symbolic link"},
        {"fileInTheWay",
         [&] {
             std::filesystem::create_directories(dir);
             std::ofstream(dir / "sim") << "not a directory";
         },
         "cannot create the virtual boards' state directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        c.arrange();
        const Result<std::unique_ptr<SessionResources>> refused = open();
        ASSERT_FALSE(refused.value);

        EXPECT_EQ(refuseStart(prompter, err, refused.error, 1), 1);
        ASSERT_FALSE(boxes().empty());
        // The prompter and err gather output over all cases, so the box to check is the last one,
        // and err is searched for the line instead of compared whole.
        EXPECT_NE(boxes().back().find(c.message), std::string::npos) << boxes().back();
        EXPECT_EQ(prompter.asked().back().buttons, PromptButtons::Ok);
        EXPECT_NE(err.str().find("pelmora: " + refused.error + "\n"), std::string::npos) << err.str();
        // Lets go of the lock before the next case removes the directories; in the other cases
        // first holds nothing and this does nothing.
        first.value.reset();
    }
}

TEST_F(SessionMessages, FileMovedAsideAtStartIsShownInABox)
{
    std::filesystem::create_directories(dir / "sim");
    // A lone opening brace is JSON cut short, so the file exists but cannot be parsed when the
    // session opens.
    std::ofstream(dir / "sim" / "board-0-rx.json") << "{";
    Result<std::unique_ptr<SessionResources>> opened = open();
    ASSERT_TRUE(opened.value) << opened.error;
    EXPECT_TRUE(boxes().empty()) << "nothing shown before the program says where";

    showStateProblems(**opened.value, prompter, err);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("moved aside to '" + (dir / "sim" / "board-0-rx.json.corrupt-").string()),
              std::string::npos)
        << boxes()[0];
}

TEST_F(SessionMessages, FailedSaveIsShownInABoxOnceWhileItKeepsFailing)
{
    Result<std::unique_ptr<SessionResources>> opened = open();
    ASSERT_TRUE(opened.value) << opened.error;
    SessionResources& session = **opened.value;
    // Opened on an empty directory, the session has no problem to show yet. The check for no boxes
    // below makes sure that the later one comes from the failed save.
    showStateProblems(session, prompter, err);
    CPelmoraDlg::Environment env{session.backend(), clock, prompter, session.traces(), session.wireLog(),
                                 session.vendorId()};
    // A day, 86,400,000 ms, keeps the dialog's timer from firing during the test, so no poll runs
    // between the steps.
    env.pollPeriodMs = 24 * 3600 * 1000;
    CPelmoraDlg dlg(env);
    dlg.onInitDialog();
    ASSERT_TRUE(boxes().empty());

    std::filesystem::remove_all(dir / "sim"); // the disk goes away under the program
    // Two different images are sent and neither can be saved; one box in all proves that the
    // second failure was not announced again.
    dlg.session().SendRows(eCT_RX, SendImage{1, 2, 3});
    dlg.session().SendRows(eCT_RX, SendImage{4, 5, 6});

    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("cannot save virtual board state file '" +
                              (dir / "sim" / "board-0-rx.json").string() + "'"),
              std::string::npos)
        << boxes()[0];
    EXPECT_NE(boxes()[0].find("the board's changes are not kept"), std::string::npos) << boxes()[0];
}

} // namespace
} // namespace pelmora::test
