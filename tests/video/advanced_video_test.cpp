// SPDX-License-Identifier: MIT
#include "fake_skew_board.h"
#include "ui/scripted_prompter.h"
#include "ui/trackbar.h"
#include "video/advanced_video.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace pelmora::test {
namespace {

constexpr int kHdITrackbar = 1129;
constexpr int kHdIEdit = 1130;
constexpr int kHdIBarTrackbar = 1133;
constexpr int kHdIBarEdit = 1134;
constexpr int kHdILock = 1132;
constexpr VideoSkews kOpening{10, 20, 100, 120, 40, 50, 60, 70, 80, 90, 100, 110};

class AdvancedVideoDialog : public ::testing::Test {
protected:
    void open()
    {
        dialog = std::make_unique<AdvancedVideo>(api, prompter, nullptr);
        dialog->OnInitDialog();
    }

    Trackbar* trackbar(int id) const { return dialog->control<Trackbar>(id); }
    QLineEdit* edit(int id) const { return dialog->control<QLineEdit>(id); }
    QPushButton* button(int id) const { return dialog->control<QPushButton>(id); }
    // The user drags a trackbar.
    void drag(int id, int position) { trackbar(id)->setValue(position); }
    // The user types into an edit and leaves it.
    void type(int id, const QString& text)
    {
        edit(id)->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit(id), &out);
    }
    bool changesPending() const
    {
        const bool save = button(video_id::kSave)->isEnabled();
        EXPECT_EQ(button(video_id::kCancel)->isEnabled(), save) << "Save and Cancel go together";
        return save;
    }
    std::vector<AskedPrompt> ok(const char* text) const { return {{text, PromptButtons::Ok}}; }

    FakeSkewBoard board{kOpening};
    MorvaneAPI api{&board};
    ScriptedPrompter prompter;
    std::unique_ptr<AdvancedVideo> dialog;
};

TEST_F(AdvancedVideoDialog, OpensOnTheBoardsSkewsWithNothingToSave)
{
    open();
    EXPECT_EQ(dialog->windowTitle(), "Advanced Video Settings");
    EXPECT_EQ(trackbar(kHdITrackbar)->value(), 100);
    EXPECT_EQ(edit(kHdIEdit)->text(), "500");
    EXPECT_EQ(trackbar(1143)->value(), 110); // SD Q-Bar, the last index
    EXPECT_EQ(edit(1124)->text(), "400");    // SD I's edit sits out of numeric order
    EXPECT_EQ(trackbar(kHdITrackbar)->maximum(), 500);
    EXPECT_FALSE(changesPending());
    EXPECT_TRUE(board.writes.empty());
    EXPECT_EQ(api.openSessions(), 1);
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(AdvancedVideoDialog, EveryTrackbarMoveWritesAllTwelveSkews)
{
    open();
    drag(1121, 7);
    drag(1121, 8);
    EXPECT_EQ(edit(1122)->text(), "40");
    VideoSkews expected = kOpening;
    expected[0] = 8;
    ASSERT_EQ(board.writes.size(), 2u);
    EXPECT_EQ(board.writes.back(), expected);
    EXPECT_TRUE(changesPending());
}

TEST_F(AdvancedVideoDialog, LettingGoOfATrackbarThatDidNotMoveStillWritesAndEnablesSave)
{
    open();
    emit trackbar(kHdITrackbar)->released();
    ASSERT_EQ(board.writes.size(), 1u);
    EXPECT_EQ(board.writes[0], kOpening);
    EXPECT_EQ(edit(kHdIEdit)->text(), "500");
    EXPECT_TRUE(changesPending());
}

TEST_F(AdvancedVideoDialog, LeavingAnEditTakesItsLeadingIntegerInFiveStepPs)
{
    open();
    type(kHdIEdit, "1234");
    EXPECT_EQ(trackbar(kHdITrackbar)->value(), 246);
    EXPECT_EQ(edit(kHdIEdit)->text(), "1230");
    ASSERT_EQ(board.writes.size(), 1u);
    EXPECT_EQ(board.writes[0][2], 246);
    EXPECT_TRUE(changesPending());

    for (const char* outOfRange : {"2501", "-5"}) {
        type(kHdIEdit, outOfRange);
        EXPECT_EQ(trackbar(kHdITrackbar)->value(), 246) << outOfRange;
        EXPECT_EQ(edit(kHdIEdit)->text(), "1230") << outOfRange;
    }
    type(kHdIEdit, "abc");
    EXPECT_EQ(trackbar(kHdITrackbar)->value(), 0);
    EXPECT_EQ(edit(kHdIEdit)->text(), "0");
    EXPECT_EQ(board.writes.size(), 4u);
    EXPECT_EQ(board.live[2], 0);
}

TEST_F(AdvancedVideoDialog, EnterTakesTheEntryAsLeavingTheFieldWould)
{
    open();
    edit(1126)->setText("57");
    QTest::keyClick(edit(1126), Qt::Key_Return);
    EXPECT_EQ(trackbar(1125)->value(), 11);
    EXPECT_EQ(edit(1126)->text(), "55");
    EXPECT_EQ(board.live[1], 11);
}

// The failure's box takes the focus from the edit while it is open; that
// focus change is not the user leaving the field.
TEST_F(AdvancedVideoDialog, EnterWritesOnceAndReportsAFailedWriteOnce)
{
    open();
    board.failWrite = true;
    prompter.script(PromptAnswer::Ok, [this] {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(edit(1126), &out);
    });
    edit(1126)->setText("57");
    QTest::keyClick(edit(1126), Qt::Key_Return);
    EXPECT_EQ(prompter.asked(), ok("Video Settings: failed to write skews to device"));
    EXPECT_EQ(prompter.pending(), 0u);

    // Once written, leaving the field later is a leave of its own.
    board.failWrite = false;
    type(1126, "60");
    EXPECT_EQ(board.writes.size(), 1u);
    EXPECT_EQ(board.live[1], 12);
}

TEST_F(AdvancedVideoDialog, LeavingAnUnchangedEditStillWritesAndEnablesSave)
{
    open();
    type(1138, edit(1138)->text());
    EXPECT_EQ(board.writes, std::vector<VideoSkews>{kOpening});
    EXPECT_TRUE(changesPending());
}

TEST_F(AdvancedVideoDialog, LockKeepsThePartnersDifferenceWithinTheRange)
{
    open();
    dialog->control<QCheckBox>(kHdILock)->click();
    EXPECT_FALSE(trackbar(kHdIBarTrackbar)->isEnabled());
    EXPECT_FALSE(edit(kHdIBarEdit)->isEnabled());
    EXPECT_FALSE(edit(kHdIEdit)->isEnabled());
    EXPECT_TRUE(trackbar(kHdITrackbar)->isEnabled());

    const struct {
        int master;
        int partner;
    } moves[] = {{450, 470}, {490, 500}, {100, 120}, {0, 20}};
    for (const auto& move : moves) {
        drag(kHdITrackbar, move.master);
        EXPECT_EQ(trackbar(kHdIBarTrackbar)->value(), move.partner) << move.master;
        EXPECT_EQ(edit(kHdIBarEdit)->text(), QString::number(move.partner * 5)) << move.master;
        EXPECT_EQ(board.live[3], move.partner) << "partner written with its master";
    }
    EXPECT_EQ(trackbar(1137)->value(), 40) << "other skews stay";

    dialog->control<QCheckBox>(kHdILock)->click();
    EXPECT_TRUE(trackbar(kHdIBarTrackbar)->isEnabled());
    EXPECT_TRUE(edit(kHdIBarEdit)->isEnabled());
    EXPECT_TRUE(edit(kHdIEdit)->isEnabled());
    drag(kHdITrackbar, 300);
    EXPECT_EQ(trackbar(kHdIBarTrackbar)->value(), 20) << "unlocked, the partner stays";
}

TEST_F(AdvancedVideoDialog, LockOffsetIsTakenWhenTheBoxIsClickedAndWorksInEveryColumn)
{
    open();
    // SD Q (10) at 100 with SD Q-Bar (11) at 110; SD Q's lock is 1140.
    dialog->control<QCheckBox>(1140)->click();
    drag(1139, 95);
    EXPECT_EQ(trackbar(1143)->value(), 105);
    drag(1139, 0);
    EXPECT_EQ(trackbar(1143)->value(), 10);
}

TEST_F(AdvancedVideoDialog, CancelAfterSaveReturnsToTheValuesOfTheOpening)
{
    open();
    drag(kHdITrackbar, 200);
    button(video_id::kSave)->click();
    EXPECT_FALSE(changesPending());
    EXPECT_EQ(board.saved[2], 200);
    drag(kHdITrackbar, 300);
    button(video_id::kCancel)->click();
    EXPECT_FALSE(changesPending());
    EXPECT_EQ(trackbar(kHdITrackbar)->value(), 100);
    EXPECT_EQ(edit(kHdIEdit)->text(), "500");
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
        board = FakeSkewBoard(kOpening);
        prompter = ScriptedPrompter{};
        open();
        dialog->show();
        drag(kHdITrackbar, 200);
        prompter.script(c.answer);
        button(video_id::kExit)->click();
        EXPECT_EQ(prompter.asked(),
                  (std::vector<AskedPrompt>{
                      {"Save to NVRAM before exiting?", PromptButtons::YesNoCancel, "Advanced:Video"}}))
            << c.name;
        EXPECT_EQ(dialog->isVisible(), !c.closes) << c.name;
        EXPECT_EQ(board.saves, c.saves) << c.name;
        EXPECT_EQ(api.openSessions(), c.closes ? 0 : 1) << c.name;
        dialog.reset();
        EXPECT_EQ(api.openSessions(), 0) << c.name;
    }
}

TEST_F(AdvancedVideoDialog, ExitWithNothingUnsavedClosesAtOnce)
{
    open();
    dialog->show();
    drag(kHdITrackbar, 200);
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
    drag(kHdITrackbar, 200);
    dialog->reject(); // Escape and the close box
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_EQ(board.saves, 0);
    EXPECT_EQ(api.openSessions(), 0);

    // Focus leaving an edit as the window goes writes nothing more.
    const auto writes = board.writes.size();
    type(kHdIEdit, "5");
    EXPECT_EQ(board.writes.size(), writes);
}

TEST_F(AdvancedVideoDialog, FailuresAreReportedWhereTheyHappen)
{
    open();
    board.failWrite = true;
    drag(kHdITrackbar, 200);
    EXPECT_EQ(prompter.asked(), ok("Video Settings: failed to write skews to device"));
    EXPECT_EQ(trackbar(kHdITrackbar)->value(), 200) << "the controls keep the new value";
    EXPECT_TRUE(changesPending());

    board.failSave = true;
    prompter = ScriptedPrompter{};
    button(video_id::kSave)->click();
    EXPECT_EQ(prompter.asked(), ok("Video Settings: failed to save to NVRAM"));
    EXPECT_FALSE(changesPending());

    // Yes to the question, a failed save, and Exit closes anyway.
    dialog->show();
    board.failWrite = false;
    drag(kHdITrackbar, 250);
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
    for (MorvaneAPI* unreachable : {&noTransport, &api}) {
        prompter = ScriptedPrompter{};
        dialog = std::make_unique<AdvancedVideo>(*unreachable, prompter, nullptr);
        dialog->OnInitDialog();
        EXPECT_EQ(prompter.asked(), ok("Video Settings: failed to communicate with device"));
        EXPECT_EQ(trackbar(kHdITrackbar)->value(), 0);
        EXPECT_EQ(edit(kHdIEdit)->text(), "");
        EXPECT_FALSE(trackbar(kHdITrackbar)->isEnabled());
        EXPECT_FALSE(edit(kHdIEdit)->isEnabled());
        EXPECT_FALSE(dialog->control<QCheckBox>(kHdILock)->isEnabled());
        EXPECT_FALSE(changesPending());
        EXPECT_TRUE(button(video_id::kExit)->isEnabled());
        button(video_id::kExit)->click();
        EXPECT_EQ(prompter.asked().size(), 1u) << "nothing to save, nothing asked";
        dialog.reset();
    }
    EXPECT_TRUE(board.writes.empty());
}

TEST_F(AdvancedVideoDialog, AFailedReadLeavesTheBoardsSkewsAlone)
{
    // Opens, then the read fails: writing the controls' zeros would wipe
    // eleven skews nobody touched.
    class OpensThenFails final : public VideoSkewTransport {
    public:
        std::optional<VideoSkews> readSkews() override
        {
            if (reads++ > 0)
                return std::nullopt;
            return VideoSkews{};
        }
        bool writeSkews(const VideoSkews&) override { return ++writes, true; }
        bool saveSkews() override { return true; }
        int reads = 0;
        int writes = 0;
    } flaky;
    MorvaneAPI flakyApi(&flaky);
    dialog = std::make_unique<AdvancedVideo>(flakyApi, prompter, nullptr);
    dialog->OnInitDialog();
    EXPECT_EQ(prompter.asked(), ok("Video Settings: failed to read skews from device"));
    EXPECT_FALSE(trackbar(kHdITrackbar)->isEnabled());
    button(video_id::kExit)->click();
    EXPECT_EQ(flaky.writes, 0);
    EXPECT_EQ(flakyApi.openSessions(), 0);
}

} // namespace
} // namespace pelmora::test
