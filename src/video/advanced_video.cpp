// SPDX-License-Identifier: MIT
#include "video/advanced_video.h"

#include "ui/prompter.h"
#include "ui/trackbar.h"
#include "videolib/skew_entry.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>

namespace pelmora {

namespace {

// Positions count steps of 5 ps: position 25 reads "125".
QString psText(std::uint16_t position)
{
    return QString::number(position * kVideoSkewStepPs);
}

} // namespace

AdvancedVideo::AdvancedVideo(MorvaneAPI& api, Prompter& prompter, QWidget* owner)
    : TemplateDialog(advancedVideoTemplate(), owner), m_api(api), m_prompter(prompter)
{
    for (std::size_t i = 0; i < kSkewControls.size(); ++i) {
        auto* trackbar = control<Trackbar>(kSkewControls[i].trackbar);
        // The lambdas copy i, because they run long after the loop has ended.
        connect(trackbar, &QAbstractSlider::valueChanged, this, [this, i] { onSkewScrolled(i); });
        // Letting go of the thumb counts as a scroll even where it did not move.
        connect(trackbar, &Trackbar::released, this, [this, i] { onSkewScrolled(i); });
        control<QLineEdit>(kSkewControls[i].edit)->installEventFilter(this);
    }
}

AdvancedVideo::~AdvancedVideo()
{
    // Covers a dialog destroyed without Exit or reject(); after either of those endSession() does
    // nothing.
    endSession();
}

int AdvancedVideo::exec()
{
    onInitDialog();
    return TemplateDialog::exec();
}

void AdvancedVideo::onInitDialog()
{
    for (std::size_t i = 0; i < kSkewControls.size(); ++i) {
        auto* trackbar = control<Trackbar>(kSkewControls[i].trackbar);
        // A range change can move the value and emit valueChanged, which would write skews before
        // the session is open.
        const QSignalBlocker quiet(trackbar);
        trackbar->setRange(0, kMaxVideoSkew);
    }
    setSkewControlsEnabled(true);
    setChangesPending(false);

    if (m_api.Morvane_TxInitialize(&m_session) != MorvaneAPI::kOk) {
        message("Video Settings: failed to communicate with device");
        // The dialog still opens, but with trackbars, edits and lock boxes off nothing can start a
        // write; Save and Cancel are already off, so Exit asks nothing.
        setSkewControlsEnabled(false);
        return;
    }
    if (m_api.Morvane_TxGetVideoSkews(&m_session, m_initialSkews) != MorvaneAPI::kOk) {
        message("Video Settings: failed to read skews from device");
        // Without the board's values every write would put zeros in the
        // skews nobody touched.
        setSkewControlsEnabled(false);
        return;
    }
    for (std::size_t i = 0; i < kSkewControls.size(); ++i)
        showSkew(i, m_initialSkews[i]);
}

void AdvancedVideo::onCommand(int id)
{
    // Lock boxes are looked up first, and the place found in kSkewLocks is the slot of their
    // offset. Other ids go on to the switch.
    const auto* lock = std::ranges::find(kSkewLocks, id, &SkewLock::box);
    if (lock != kSkewLocks.end()) {
        onLock(static_cast<std::size_t>(lock - kSkewLocks.begin()));
        return;
    }
    switch (id) {
    case video_id::kSave:
        onSave();
        break;
    case video_id::kCancel:
        onCancel();
        break;
    case video_id::kExit:
        onExit();
        break;
    default:
        break;
    }
}

bool AdvancedVideo::eventFilter(QObject* watched, QEvent* event)
{
    const auto* edit = std::ranges::find_if(
        kSkewControls, [&](const SkewControls& skew) { return widget(skew.edit) == watched; });
    // A closing window can still take the focus from an edit. Once the session has ended, that
    // must not start a write, which would fail and bring up a message.
    if (edit == kSkewControls.end() || m_sessionEnded)
        return TemplateDialog::eventFilter(watched, event);

    const auto index = static_cast<std::size_t>(edit - kSkewControls.begin());
    if (event->type() == QEvent::FocusOut) {
        // The edit's own context menu takes the focus for a moment only.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            onEditKillFocus(index);
    } else if (event->type() == QEvent::KeyPress) {
        // Enter takes the entry as leaving the field would.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onEditKillFocus(index);
            // The key is consumed, otherwise it would go on to the dialog, where Enter may press a
            // button.
            return true;
        }
    }
    return TemplateDialog::eventFilter(watched, event);
}

void AdvancedVideo::onSkewScrolled(std::size_t index)
{
    // The edit follows its own trackbar first, then the partner of each checked lock led by this
    // skew. Partners move through showSkew(), which sends no signal, so the whole move ends in one
    // write.
    control<QLineEdit>(kSkewControls[index].edit)->setText(psText(position(index)));
    for (std::size_t slot = 0; slot < kSkewLocks.size(); ++slot) {
        const SkewLock& lock = kSkewLocks[slot];
        if (lock.master != index || !control<QCheckBox>(lock.box)->isChecked())
            continue;
        // The partner stops at the end of the range while the stored offset stays as it was. With
        // an offset of 20, master 490 asks for 510 and gives 500; moving the master back to 470
        // gives 490, so the old difference returns.
        const int partner = std::clamp(position(index) + m_lockOffset[slot], 0, int{kMaxVideoSkew});
        showSkew(lock.partner, static_cast<std::uint16_t>(partner));
    }
    setChangesPending(true);
    WriteSkews();
}

void AdvancedVideo::onEditKillFocus(std::size_t index)
{
    // A failed write's message box takes the focus from the edit: that is
    // not the user leaving it, and must not write and report a second time.
    if (m_takingEntry)
        return;
    // Stays set through WriteSkews(), where the message box can appear, and is restored on every
    // way out.
    const QScopedValueRollback taking(m_takingEntry, true);
    const QString text = control<QLineEdit>(kSkewControls[index].edit)->text();
    // The field is rewritten from the position taken: "127" becomes position 25 and shows 125, and
    // an entry out of range shows the current value again.
    showSkew(index, skewFromEntry(text.toStdString(), position(index)));
    setChangesPending(true);
    WriteSkews();
}

void AdvancedVideo::onLock(std::size_t slot)
{
    const SkewLock& lock = kSkewLocks[slot];
    const bool unlocked = !control<QCheckBox>(lock.box)->isChecked();
    // While locked, the pair moves by the master's trackbar only. An entry typed for the master
    // would go through showSkew(), which does not carry the partner along.
    for (const int id : {kSkewControls[lock.partner].edit, kSkewControls[lock.partner].trackbar,
                         kSkewControls[lock.master].edit})
        widget(id)->setEnabled(unlocked);
    // The difference is in steps and may be negative: master 100 and partner 90 store -10. It is
    // also taken on unlocking, but onSkewScrolled() uses it only while the box is checked.
    m_lockOffset[slot] = position(lock.partner) - position(lock.master);
}

void AdvancedVideo::onSave()
{
    setChangesPending(false);
    saveToNvram();
}

void AdvancedVideo::onCancel()
{
    setChangesPending(false);
    // These are the skews read at the opening; a Save in between does not replace them. All twelve
    // are shown first and then written as one set. The NVRAM is not touched.
    for (std::size_t i = 0; i < kSkewControls.size(); ++i)
        showSkew(i, m_initialSkews[i]);
    WriteSkews();
}

void AdvancedVideo::onExit()
{
    // The Save button doubles as the record of unsaved changes: setChangesPending() turns it on
    // with each change and off after Save or Cancel.
    if (control<QPushButton>(video_id::kSave)->isEnabled()) {
        switch (m_prompter.ask(this, QStringLiteral("Save to NVRAM before exiting?"),
                               PromptButtons::YesNoCancel, QStringLiteral("Advanced:Video"))) {
        case PromptAnswer::Cancel:
            // Returns before endSession(), so the dialog stays open with a working session.
            return;
        case PromptAnswer::Yes:
            saveToNvram();
            break;
        // Any other answer closes without saving. The skews already written stay in use on the
        // board, as nothing here writes the initial ones back.
        default:
            break;
        }
    }
    endSession();
    accept();
}

void AdvancedVideo::reject()
{
    // The session ends before the window closes, so a focus change during closing finds
    // m_sessionEnded set and writes nothing.
    endSession();
    TemplateDialog::reject();
}

// The trackbars hold the current skews, and there is no second copy to keep in step. The library
// takes all twelve at once, so even a single change sends the full set.
void AdvancedVideo::WriteSkews()
{
    VideoSkews skews{};
    for (std::size_t i = 0; i < skews.size(); ++i)
        skews[i] = position(i);
    if (m_api.Morvane_TxSetVideoSkews(&m_session, skews) != MorvaneAPI::kOk)
        message("Video Settings: failed to write skews to device");
}

void AdvancedVideo::saveToNvram()
{
    if (m_api.Morvane_TxSaveToNvram(&m_session) != MorvaneAPI::kOk)
        message("Video Settings: failed to save to NVRAM");
}

void AdvancedVideo::endSession()
{
    if (m_sessionEnded)
        return;
    // Exit, reject() and the destructor can each come here for one dialog; the flag lets only the
    // first close the session.
    m_sessionEnded = true;
    (void)m_api.Morvane_DeInitialize(&m_session); // fails only for a session that never opened
}

void AdvancedVideo::showSkew(std::size_t index, std::uint16_t skew)
{
    auto* trackbar = control<Trackbar>(kSkewControls[index].trackbar);
    // Without the blocker setValue() would come back through onSkewScrolled(), and showing twelve
    // skews would write half-updated sets to the board.
    const QSignalBlocker quiet(trackbar);
    trackbar->setValue(skew);
    control<QLineEdit>(kSkewControls[index].edit)->setText(psText(skew));
}

std::uint16_t AdvancedVideo::position(std::size_t index) const
{
    // The range set in onInitDialog() is 0 to 500, so the cast loses nothing.
    return static_cast<std::uint16_t>(control<Trackbar>(kSkewControls[index].trackbar)->value());
}

void AdvancedVideo::setChangesPending(bool pending)
{
    control<QPushButton>(video_id::kSave)->setEnabled(pending);
    control<QPushButton>(video_id::kCancel)->setEnabled(pending);
}

void AdvancedVideo::setSkewControlsEnabled(bool enabled)
{
    for (const SkewControls& skew : kSkewControls) {
        widget(skew.trackbar)->setEnabled(enabled);
        widget(skew.edit)->setEnabled(enabled);
    }
    for (const SkewLock& lock : kSkewLocks)
        widget(lock.box)->setEnabled(enabled);
}

void AdvancedVideo::message(const char* text)
{
    (void)m_prompter.ask(this, QString::fromLatin1(text),
                         PromptButtons::Ok); // one OK button: nothing to decide
}

} // namespace pelmora
