// SPDX-License-Identifier: MIT
#include "ui/qt_prompter.h"
#include "ui/scripted_prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace pelmora {
namespace {

// Checks the two prompters that answer questions put to the user: one replies from a script and
// records what it was asked, the other opens a real message box. The scripted one takes its steps
// in order and falls back to OK or Yes when none is left. The real one blocks in ask until the box
// closes, so its answer has to be arranged beforehand.
TEST(ScriptedPrompter, AnswersOkAndYesUnlessScripted)
{
    ScriptedPrompter prompter;
    EXPECT_EQ(prompter.ask(nullptr, "Saved.", PromptButtons::Ok), PromptAnswer::Ok);
    EXPECT_EQ(prompter.ask(nullptr, "Save?", PromptButtons::YesNo), PromptAnswer::Yes);
    EXPECT_EQ(prompter.ask(nullptr, "Quit?", PromptButtons::YesNoCancel), PromptAnswer::Yes);
    EXPECT_EQ(prompter.asked(), (std::vector<AskedPrompt>{{"Saved.", PromptButtons::Ok},
                                                          {"Save?", PromptButtons::YesNo},
                                                          {"Quit?", PromptButtons::YesNoCancel}}));
}

TEST(ScriptedPrompter, RunsScriptedStepsInOrderWhileTheBoxIsOpen)
{
    ScriptedPrompter prompter;
    std::vector<std::string> trail;
    // The step must leave the queue before its action runs; otherwise the inner question would get
    // Cancel again instead of No.
    prompter.script(PromptAnswer::Cancel, [&] {
        trail.push_back("clicked elsewhere");
        // A box opened from inside the first one takes the next step.
        EXPECT_EQ(prompter.ask(nullptr, "Inner", PromptButtons::YesNo), PromptAnswer::No);
    });
    prompter.script(PromptAnswer::No);
    prompter.script(PromptAnswer::Ok);

    EXPECT_EQ(prompter.ask(nullptr, "Outer", PromptButtons::YesNoCancel), PromptAnswer::Cancel);
    EXPECT_EQ(trail, std::vector<std::string>{"clicked elsewhere"});
    // Outer comes first although Inner is answered first, because a question is recorded before
    // its step runs.
    EXPECT_EQ(prompter.asked(), (std::vector<AskedPrompt>{{"Outer", PromptButtons::YesNoCancel},
                                                          {"Inner", PromptButtons::YesNo}}));
    // Two of the three steps were used, by Outer and Inner, so the final OK is left.
    EXPECT_EQ(prompter.pending(), 1u);
}

TEST(QtPrompter, ShowsTheTitledBoxWithItsIconAndReturnsTheButtonPressed)
{
    struct Case {
        PromptButtons buttons;
        std::function<void(QMessageBox*)> answer;
        PromptAnswer expected;
    };
    // An OK-only box tells of something amiss; the others ask.
    const auto iconOf = [](PromptButtons buttons) {
        return buttons == PromptButtons::Ok ? QMessageBox::Warning : QMessageBox::Question;
    };
    const auto press = [](QMessageBox::StandardButton button) {
        // The button is captured by value because the parameter is gone once press returns.
        return [button](QMessageBox* box) { box->button(button)->click(); };
    };
    // Escape stands for the mildest button on offer: No where there is no Cancel, else Cancel.
    const auto escape = [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); };
    const Case cases[] = {
        {PromptButtons::Ok, press(QMessageBox::Ok), PromptAnswer::Ok},
        {PromptButtons::YesNo, press(QMessageBox::Yes), PromptAnswer::Yes},
        {PromptButtons::YesNo, press(QMessageBox::No), PromptAnswer::No},
        {PromptButtons::YesNo, escape, PromptAnswer::No},
        {PromptButtons::YesNoCancel, press(QMessageBox::Cancel), PromptAnswer::Cancel},
        {PromptButtons::YesNoCancel, escape, PromptAnswer::Cancel},
    };
    for (const Case& c : cases) {
        QString caption;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Armed before ask, which does not return until the box is closed; the timer then fires
        // inside the box's own event loop. The box is read before it is answered, as it may not
        // exist afterwards.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            c.answer(box);
        });
        QtPrompter prompter;
        EXPECT_EQ(prompter.ask(nullptr, "Proceed?", c.buttons), c.expected);
        EXPECT_EQ(caption, QStringLiteral("Pelmora"));
        EXPECT_EQ(text, QStringLiteral("Proceed?"));
        EXPECT_EQ(icon, iconOf(c.buttons));
    }
}

} // namespace
} // namespace pelmora
