// SPDX-License-Identifier: MIT
#include "ui/qt_prompter.h"

#include <QMessageBox>

namespace pelmora {
namespace {

// Shows a message box and turns its outcome into a PromptAnswer. boxStyle() maps the requested set
// of buttons to Qt's buttons, an icon and the answer for a box closed without a button; ask() runs
// the box and hands the button and that answer to answerFor().
struct BoxStyle {
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    PromptAnswer dismissed;
};

BoxStyle boxStyle(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok: // every OK-only box tells of a failure or of something amiss
        return {QMessageBox::Ok, QMessageBox::Warning, PromptAnswer::Ok};
    case PromptButtons::YesNo:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, PromptAnswer::No};
    case PromptButtons::YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question,
                PromptAnswer::Cancel};
    }
    // Each enumerator returns above. A new one needs its own case, since reaching this line is
    // undefined behaviour.
    Q_UNREACHABLE();
}

PromptAnswer answerFor(QMessageBox::StandardButton pressed, PromptAnswer dismissed)
{
    switch (pressed) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    // NoButton lands here, so a dismissed YesNoCancel box answers Cancel and a dismissed YesNo box
    // No.
    default:
        return dismissed;
    }
}

} // namespace

PromptAnswer QtPrompter::ask(QWidget* parent, const QString& text, PromptButtons buttons,
                             const QString& caption)
{
    const BoxStyle style = boxStyle(buttons);
    QMessageBox box(style.icon, caption, text, style.buttons, parent);
    box.exec();
    // The answer comes from the clicked button, not from what exec() returns.
    return answerFor(box.standardButton(box.clickedButton()), style.dismissed);
}

} // namespace pelmora
