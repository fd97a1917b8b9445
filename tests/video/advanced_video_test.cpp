// SPDX-License-Identifier: MIT
#include "fake_skew_board.h"
#include "ui/scripted_prompter.h"
#include "ui/trackbar.h"
#include "video/advanced_video.h"
#include "video/advanced_video_template.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace pelmora::test {
namespace {

// The skews by their index in every array the video library takes.
enum Skew : std::size_t {
    // The order is fixed by the board's array: tests use plain numbers such as writes[0][2] for
    // kHdI and live[3] for kHdIBar. Each Bar follows its partner, which the locks rely on.
    kHdSdiClock,
    kHdSdiData,
    kHdI,
    kHdIBar,
    kHdQ,
    kHdQBar,
    kSdSdiClock,
    kSdSdiData,
    kSdI,
    kSdIBar,
    kSdQ,
    kSdQBar
};
constexpr VideoSkews kOpening{10, 20, 100, 120, 40, 50, 60, 70, 80, 90, 100, 110};

// Runs the real dialog against a fake board and a prompter that records each question and gives
// scripted answers. Tests act on the controls and then look at three things: what the controls
// show, what reached the board, and what was asked.
class AdvancedVideoDialog : public ::testing::Test {
protected:
    // Separate from construction so that a test can prepare the board and prompter first.
    // onInitDialog is called by hand because the dialog is not run modally; it fills the controls
    // and opens the session.
    void open()
    {
        dialog = std::make_unique<AdvancedVideo>(api, prompter, nullptr);
        dialog->onInitDialog();
    }

    Trackbar* trackbar(Skew skew) const { return dialog->control<Trackbar>(kSkewControls[skew].trackbar); }
    QLineEdit* edit(Skew skew) const { return dialog->control<QLineEdit>(kSkewControls[skew].edit); }
    // The "lock" box that ties the skew after the master to it.
    QCheckBox* lock(Skew master) const
    {
        // Works for a skew listed as a master in kSkewLocks, such as kHdI or kSdQ.
        const auto it = std::ranges::find(kSkewLocks, master, &SkewLock::master);
        return dialog->control<QCheckBox>(it->box);
    }
    QPushButton* button(int id) const { return dialog->control<QPushButton>(id); }
    // The user drags a trackbar.
    void drag(Skew skew, int position) { trackbar(skew)->setValue(position); }
    // The user types into an edit and leaves it.
    void type(Skew skew, const QString& text)
    {
        // Setting the text writes nothing by itself; the FocusOut event makes the dialog take the
        // entry. It is sent straight to the edit, so the test doesn't need an active window or
        // real focus.
        edit(skew)->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit(skew), &out);
    }
    // Reads the dialog's unsaved state from its buttons. The inner check runs at each call, so a
    // test that asks for one button also guards the other.
    bool changesPending() const
    {
        const bool save = button(video_id::kSave)->isEnabled();
        EXPECT_EQ(button(video_id::kCancel)->isEnabled(), save) << "Save and Cancel go together";
        return save;
    }
    // Comparing with this list demands exactly one prompt, so a message shown twice fails as well.
    std::vector<AskedPrompt> ok(const char* text) const { return {{text, PromptButtons::Ok}}; }

    // Order matters: api is given the board's address, and dialog is built on api and prompter.
    // Members are destroyed in reverse, so the dialog goes first and can still close its session.
    FakeSkewBoard board{kOpening};
    MorvaneAPI api{&board};
    ScriptedPrompter prompter;
    std::unique_ptr<AdvancedVideo> dialog;
};

TEST_F(AdvancedVideoDialog, OpensOnTheBoardsSkewsWithNothingToSave)
{
    open();
    EXPECT_EQ(dialog->windowTitle(), "Advanced Video Settings");
    EXPECT_EQ(trackbar(kHdI)->value(), 100);
    EXPECT_EQ(edit(kHdI)->text(), "500");
    EXPECT_EQ(trackbar(kSdQBar)->value(), 110); // the last index
    EXPECT_EQ(edit(kSdI)->text(), "400");       // its edit id sits out of numeric order
    // 500 positions of 5 ps each, so the largest entry is 2500.
    EXPECT_EQ(trackbar(kHdI)->maximum(), 500);
    EXPECT_FALSE(changesPending());
    // Filling the controls moves the trackbars, and that must not count as a user's change and go
    // back to the board.
    EXPECT_TRUE(board.writes.empty());
    EXPECT_EQ(api.openSessions(), 1);
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(AdvancedVideoDialog, EveryTrackbarMoveWritesAllTwelveSkews)
{
    open();
    drag(kHdSdiClock, 7);
    drag(kHdSdiClock, 8);
    EXPECT_EQ(edit(kHdSdiClock)->text(), "40");
    VideoSkews expected = kOpening;
    expected[0] = 8;
    // Two moves, two writes: changes are not gathered until the drag ends. Each write carries the
    // full array, with the other eleven values as they were.
    ASSERT_EQ(board.writes.size(), 2u);
    EXPECT_EQ(board.writes.back(), expected);
    EXPECT_TRUE(changesPending());
}

TEST_F(AdvancedVideoDialog, LettingGoOfATrackbarThatDidNotMoveStillWritesAndEnablesSave)
{
    open();
    // Emits the signal alone, with the position unchanged, so the write can't come from a value
    // change.
    emit trackbar(kHdI)->released();
    ASSERT_EQ(board.writes.size(), 1u);
    EXPECT_EQ(board.writes[0], kOpening);
    EXPECT_EQ(edit(kHdI)->text(), "500");
    EXPECT_TRUE(changesPending());
}

TEST_F(AdvancedVideoDialog, LeavingAnEditTakesItsLeadingIntegerInFiveStepPs)
{
    open();
    type(kHdI, "1234");
    // 1234 / 5 = 246 in whole steps, and the edit is then rewritten from the position: 246 * 5 =
    // 1230.
    EXPECT_EQ(trackbar(kHdI)->value(), 246);
    EXPECT_EQ(edit(kHdI)->text(), "1230");
    ASSERT_EQ(board.writes.size(), 1u);
    EXPECT_EQ(board.writes[0][2], 246);
    EXPECT_TRUE(changesPending());

    // Just outside 0 to 2500 on either side. The entry is refused and the old text put back, but
    // the current value is still written each time.
    for (const char* outOfRange : {"2501", "-5"}) {
        type(kHdI, outOfRange);
        EXPECT_EQ(trackbar(kHdI)->value(), 246) << outOfRange;
        EXPECT_EQ(edit(kHdI)->text(), "1230") << outOfRange;
    }
    // Text without a leading number counts as 0, which is in range and so is accepted, unlike the
    // two entries before.
    type(kHdI, "abc");
    EXPECT_EQ(trackbar(kHdI)->value(), 0);
    EXPECT_EQ(edit(kHdI)->text(), "0");
    // One write for 1234, two for the refused entries and one for "abc".
    EXPECT_EQ(board.writes.size(), 4u);
    EXPECT_EQ(board.live[2], 0);
}

TEST_F(AdvancedVideoDialog, EnterTakesTheEntryAsLeavingTheFieldWould)
{
    open();
    edit(kHdSdiData)->setText("57");
    QTest::keyClick(edit(kHdSdiData), Qt::Key_Return);
    // 57 / 5 = 11, shown as 55.
    EXPECT_EQ(trackbar(kHdSdiData)->value(), 11);
    EXPECT_EQ(edit(kHdSdiData)->text(), "55");
    EXPECT_EQ(board.live[1], 11);
}

// The failure's box takes the focus from the edit while it is open; that
// focus change is not the user leaving the field.
TEST_F(AdvancedVideoDialog, EnterWritesOnceAndReportsAFailedWriteOnce)
{
    open();
    board.failWrite = true;
    // The callback runs while the failure's box is open, in the middle of handling Enter. If that
    // FocusOut were taken as a leave, a second write would fail and a second message would be
    // asked.
    prompter.script(PromptAnswer::Ok, [this] {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(edit(kHdSdiData), &out);
    });
    edit(kHdSdiData)->setText("57");
    QTest::keyClick(edit(kHdSdiData), Qt::Key_Return);
    EXPECT_EQ(prompter.asked(), ok("Video Settings: failed to write skews to device"));
    EXPECT_EQ(prompter.pending(), 0u);

    // Once written, leaving the field later is a leave of its own.
    board.failWrite = false;
    type(kHdSdiData, "60");
    // The failed attempt is not recorded by the fake board, so this is the write from leaving the
    // field, 60 / 5 = 12.
    EXPECT_EQ(board.writes.size(), 1u);
    EXPECT_EQ(board.live[1], 12);
}

TEST_F(AdvancedVideoDialog, LeavingAnUnchangedEditStillWritesAndEnablesSave)
{
    open();
    type(kHdQ, edit(kHdQ)->text());
    EXPECT_EQ(board.writes, std::vector<VideoSkews>{kOpening});
    EXPECT_TRUE(changesPending());
}

TEST_F(AdvancedVideoDialog, LockKeepsThePartnersDifferenceWithinTheRange)
{
    open();
    lock(kHdI)->click();
    // While locked, the master's trackbar is the one way to move the pair; its own edit is
    // disabled along with both of the partner's controls.
    EXPECT_FALSE(trackbar(kHdIBar)->isEnabled());
    EXPECT_FALSE(edit(kHdIBar)->isEnabled());
    EXPECT_FALSE(edit(kHdI)->isEnabled());
    EXPECT_TRUE(trackbar(kHdI)->isEnabled());

    const struct {
        int master;
        int partner;
    } moves[] = {{450, 470}, {490, 500}, {100, 120}, {0, 20}};
    for (const auto& move : moves) {
        drag(kHdI, move.master);
        EXPECT_EQ(trackbar(kHdIBar)->value(), move.partner) << move.master;
        EXPECT_EQ(edit(kHdIBar)->text(), QString::number(move.partner * 5)) << move.master;
        EXPECT_EQ(board.live[3], move.partner) << "partner written with its master";
    }
    EXPECT_EQ(trackbar(kHdQ)->value(), 40) << "other skews stay";

    lock(kHdI)->click();
    EXPECT_TRUE(trackbar(kHdIBar)->isEnabled());
    EXPECT_TRUE(edit(kHdIBar)->isEnabled());
    EXPECT_TRUE(edit(kHdI)->isEnabled());
    drag(kHdI, 300);
    // 20 is where the last locked move, to 0, had left it.
    EXPECT_EQ(trackbar(kHdIBar)->value(), 20) << "unlocked, the partner stays";
}

TEST_F(AdvancedVideoDialog, LockOffsetIsTakenWhenTheBoxIsClickedAndWorksInEveryColumn)
{
    open();
    // SD Q at 100 with SD Q-Bar at 110.
    lock(kSdQ)->click();
    // 110 - 100 = 10 is fixed at the click, so 95 gives 105 and 0 gives 10. This is the last pair
    // in the array, where a wrong index would run past its end.
    drag(kSdQ, 95);
    EXPECT_EQ(trackbar(kSdQBar)->value(), 105);
    drag(kSdQ, 0);
    EXPECT_EQ(trackbar(kSdQBar)->value(), 10);
}

TEST_F(AdvancedVideoDialog, CancelAfterSaveReturnsToTheValuesOfTheOpening)
{
    open();
    drag(kHdI, 200);
    button(video_id::kSave)->click();
    EXPECT_FALSE(changesPending());
    EXPECT_EQ(board.saved[2], 200);
    drag(kHdI, 300);
    // Cancel goes back to 100 from the opening, not to the 200 just saved. It writes the board's
    // live values and leaves the saved copy alone, so the two may differ afterwards with Save
    // disabled.
    button(video_id::kCancel)->click();
    EXPECT_FALSE(changesPending());
    EXPECT_EQ(trackbar(kHdI)->value(), 100);
    EXPECT_EQ(edit(kHdI)->text(), "500");
    EXPECT_EQ(board.writes.back(), kOpening) << "the opening's values are written back";
    EXPECT_EQ(board.saved[2], 200) << "the saved copy stays as saved";
}

TEST_F(AdvancedVideoDialog, ExitWithUnsavedChangesAsksFirst)
{
    const struct {
        const char* name;
        PromptAnswer answer;
        bool closes;
        int saves;
    } cases[] = {
        {"Cancel", PromptAnswer::Cancel, false, 0},
        {"No", PromptAnswer::No, true, 0},
        {"Yes", PromptAnswer::Yes, true, 1},
    };
    for (const auto& c : cases) {
        // Assigned in place, since api keeps pointing to this same object. The fresh copy also
        // sets the save count back to 0 for each case.
        board = FakeSkewBoard(kOpening);
        prompter = ScriptedPrompter{};
        open();
        dialog->show();
        // Makes an unsaved change; without one, Exit would close without asking.
        drag(kHdI, 200);
        prompter.script(c.answer);
        button(video_id::kExit)->click();
        EXPECT_EQ(prompter.asked(),
                  (std::vector<AskedPrompt>{
                      {"Save to NVRAM before exiting?", PromptButtons::YesNoCancel, "Advanced:Video"}}))
            << c.name;
        EXPECT_EQ(dialog->isVisible(), !c.closes) << c.name;
        EXPECT_EQ(board.saves, c.saves) << c.name;
        // Closing ends the session at once. After Cancel the dialog stays open with its session,
        // which then ends when the dialog is destroyed below.
        EXPECT_EQ(api.openSessions(), c.closes ? 0 : 1) << c.name;
        dialog.reset();
        EXPECT_EQ(api.openSessions(), 0) << c.name;
    }
}

TEST_F(AdvancedVideoDialog, ExitWithNothingUnsavedClosesAtOnce)
{
    open();
    dialog->show();
    drag(kHdI, 200);
    // Saving clears the unsaved state, so Exit has nothing to ask although the value differs from
    // the opening's.
    button(video_id::kSave)->click();
    button(video_id::kExit)->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_EQ(api.openSessions(), 0);
}

TEST_F(AdvancedVideoDialog, EscapeEndsTheSessionWithoutAskingOrSaving)
{
    open();
    dialog->show();
    drag(kHdI, 200);
    // Unlike Exit, this path drops the unsaved change without a question, and the session must
    // still be closed.
    dialog->reject(); // Escape and the close box
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_EQ(board.saves, 0);
    EXPECT_EQ(api.openSessions(), 0);

    // Focus leaving an edit as the window goes writes nothing more.
    const auto writes = board.writes.size();
    // The dialog is hidden but still exists, so its edits can receive events after the session has
    // ended.
    type(kHdI, "5");
    EXPECT_EQ(board.writes.size(), writes);
}

TEST_F(AdvancedVideoDialog, FailuresAreReportedWhereTheyHappen)
{
    open();
    board.failWrite = true;
    drag(kHdI, 200);
    EXPECT_EQ(prompter.asked(), ok("Video Settings: failed to write skews to device"));
    // A failed write does not roll the controls back, and the change counts as unsaved, so Save
    // can still be tried.
    EXPECT_EQ(trackbar(kHdI)->value(), 200) << "the controls keep the new value";
    EXPECT_TRUE(changesPending());

    board.failSave = true;
    // Replaced in place to forget the earlier prompts, so that the next comparison sees just the
    // save's message.
    prompter = ScriptedPrompter{};
    button(video_id::kSave)->click();
    EXPECT_EQ(prompter.asked(), ok("Video Settings: failed to save to NVRAM"));
    // Save clears the unsaved state even when it fails, which is why a new drag is needed below
    // before Exit asks again.
    EXPECT_FALSE(changesPending());

    // Yes to the question, a failed save, and Exit closes anyway.
    dialog->show();
    // Writes succeed again so that the drag adds no message; failSave stays set, so saving still
    // fails.
    board.failWrite = false;
    drag(kHdI, 250);
    prompter = ScriptedPrompter{};
    prompter.script(PromptAnswer::Yes);
    button(video_id::kExit)->click();
    ASSERT_EQ(prompter.asked().size(), 2u);
    EXPECT_EQ(prompter.asked()[0].text, "Save to NVRAM before exiting?");
    EXPECT_EQ(prompter.asked()[1].text, "Video Settings: failed to save to NVRAM");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(api.openSessions(), 0);
}

TEST_F(AdvancedVideoDialog, WithoutTheBoardNothingCanBeWritten)
{
    MorvaneAPI noTransport(nullptr); // real hardware: no way to the skews is known
    board.failRead = true;           // a virtual transmitter that does not answer
    // The two causes, no transport at all and one that doesn't answer, must look the same to the
    // user.
    for (MorvaneAPI* unreachable : {&noTransport, &api}) {
        prompter = ScriptedPrompter{};
        dialog = std::make_unique<AdvancedVideo>(*unreachable, prompter, nullptr);
        dialog->onInitDialog();
        EXPECT_EQ(prompter.asked(), ok("Video Settings: failed to communicate with device"));
        EXPECT_EQ(trackbar(kHdI)->value(), 0);
        // Empty rather than "0", so that an unknown value is not taken for a real one.
        EXPECT_EQ(edit(kHdI)->text(), "");
        EXPECT_FALSE(trackbar(kHdI)->isEnabled());
        EXPECT_FALSE(edit(kHdI)->isEnabled());
        EXPECT_FALSE(lock(kHdI)->isEnabled());
        EXPECT_FALSE(changesPending());
        EXPECT_TRUE(button(video_id::kExit)->isEnabled());
        button(video_id::kExit)->click();
        EXPECT_EQ(prompter.asked().size(), 1u) << "nothing to save, nothing asked";
        // Each dialog is destroyed inside the loop, while the API object it was built on is still
        // alive.
        dialog.reset();
    }
    // Covers both passes, including their exits: the zeros in the controls were not sent to the
    // board.
    EXPECT_TRUE(board.writes.empty());
}

TEST_F(AdvancedVideoDialog, AFailedReadLeavesTheBoardsSkewsAlone)
{
    // Opens, then the read fails: writing the controls' zeros would wipe
    // eleven skews nobody touched.
    class OpensThenFails final : public VideoSkewTransport {
    public:
        // The first call answers with zeros and lets the session open; the next one, for the
        // values to show, gets nothing. This is why the message below speaks of reading and not of
        // communicating.
        std::optional<VideoSkews> readSkews() override
        {
            if (reads++ > 0)
                return std::nullopt;
            return VideoSkews{};
        }
        // Counts the call and reports success, so a stray write would show up in the count and not
        // as a failure message.
        bool writeSkews(const VideoSkews&) override { return ++writes, true; }
        bool saveSkews() override { return true; }
        int reads = 0;
        int writes = 0;
    } flaky;
    MorvaneAPI flakyApi(&flaky);
    dialog = std::make_unique<AdvancedVideo>(flakyApi, prompter, nullptr);
    dialog->onInitDialog();
    EXPECT_EQ(prompter.asked(), ok("Video Settings: failed to read skews from device"));
    EXPECT_FALSE(trackbar(kHdI)->isEnabled());
    // Exit is the last chance for a write; the counter checked next covers the opening and the
    // exit together.
    button(video_id::kExit)->click();
    EXPECT_EQ(flaky.writes, 0);
    EXPECT_EQ(flakyApi.openSessions(), 0);
}

} // namespace
} // namespace pelmora::test
