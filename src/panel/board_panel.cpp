// SPDX-License-Identifier: MIT
#include "board_panel.h"

#include "base/change_observer.h"
#include "base/sinks.h"
#include "base/text_format.h"
#include "chip/board_channel.h"
#include "link/controller_session.h"
#include "link/discovery_report.h"
#include "link/records.h"
#include "regedit/register_editor.h"
#include "regedit/run_register_editor.h"
#include "ui/prompter.h"
#include "widgets/led.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace pelmora {
namespace {

// A panel's zoom and place are remembered under its board's name.
DialogTemplate namedForBoard(ChipType chip, DialogTemplate dialog)
{
    dialog.name = chip == eCT_TX ? QStringLiteral("tx") : QStringLiteral("rx");
    return dialog;
}

} // namespace

BoardPanel::BoardPanel(ChipType chip, const DialogTemplate& dialog, const BoardPanelTraits& traits,
                       Prompter& prompter, TraceSink& traces, QWidget* owner)
    : TemplateDialog(namedForBoard(chip, dialog), owner, createLedControl), m_chip(chip), m_traits(traits),
      m_prompter(prompter), m_traces(traces),
      m_status(*this, traits.ids.bandText, panel_id::kReadoutAgeLine, traits.statusOrder)
{
    // Save stays disabled until CommitFields sends something or DirtyRcvd reports unsaved changes.
    control<QPushButton>(panel_id::kSave)->setEnabled(false);
}

// The settings move into the member first and the loop runs over the member, since the parameter
// no longer holds them after the move.
void BoardPanel::startUp(std::vector<PanelSetting> settings, SynthFields synth)
{
    m_settings = std::move(settings);
    m_synth = synth;
    MapRegsToRows();
    for (const PanelSetting& setting : m_settings)
        bindSetting(setting);
    bindSynth();
}

// Keeps the rows as the latest picture of the chip. An open register editor shows them at once;
// the panel's own controls are left alone here and follow through showRowsRead or readBack.
void BoardPanel::ChipRowsRcvd(const RowImage& rows)
{
    // Kept text (docs/architecture.md, "Kept names").
    traceIfListening(m_traces, [&] { return "CPelmoraDlg::ChipRowsRcvd " + traceBytes(rows) + "\n\n"; });
    m_receivedImage = rows;
    chipHolds(rows);
    if (m_pRegEditor) {
        m_pRegEditor->ShowReadout(m_receivedImage);
        m_pMainDlg->channelShown(m_chip);
    }
}

void BoardPanel::showRowsRead()
{
    // While the editor is open the rows belong to it, so the panel's registers and controls stay
    // as they are.
    if (m_pRegEditor)
        return;
    MapRowsToRegs(m_receivedImage);
    ShowFields();
    m_pMainDlg->channelShown(m_chip);
}

// Copies as many bytes as m_chipRows holds, so rows must be at least that long. Both sent and
// received images pass through here, which keeps channelName() in step with either.
void BoardPanel::chipHolds(std::span<const std::uint8_t> rows)
{
    m_chipRows.emplace();
    std::copy_n(rows.begin(), m_chipRows->size(), m_chipRows->begin());
}

std::optional<std::string> BoardPanel::channelName() const
{
    // There are no rows before the first transfer and again after boardLost(), so no channel can
    // be named.
    if (!m_chipRows)
        return std::nullopt;
    return pelmora::channelName(m_chip, *m_chipRows, checkedPlan());
}

void BoardPanel::FirmwareVersionRcvd(const FirmwareVersionRecord& r)
{
    // The line keeps a blank where the "m" of a modified build would stand.
    const std::string text = "FW " + firmwareVersionText(r) + (r[4] != 0 ? "" : " ");
    control<QLabel>(panel_id::kFirmwareLine)->setText(QString::fromStdString(text));
}

void BoardPanel::SetSoftwareVersion(const QString& version)
{
    control<QLabel>(panel_id::kSoftwareLine)->setText(QStringLiteral("SW %1").arg(version));
}

void BoardPanel::ADValuesRcvd(const ADRecord& record)
{
    m_status.update(record);
}

void BoardPanel::analogValuesOld()
{
    m_status.showOld();
}

void BoardPanel::SerialNumberRcvd(const SerialNumberRecord& record)
{
    m_serial = serialTextUtf8(record);
    control<QLabel>(panel_id::kHardwareLine)->setText(QString::fromStdString("HW " + hardwareIdText(record)));
}

void BoardPanel::SyncChanged(int state)
{
    control<QCheckBox>(panel_id::kSync)->setChecked(state != 0);
}

void BoardPanel::DirtyRcvd(bool dirty)
{
    setSaveReloadEnabled(dirty);
}

// Sends the caller's rows as given: neither the panel's registers nor its controls are changed to
// match.
void BoardPanel::SendChipRows(const SendImage& rows)
{
    m_pMainDlg->session().SendRows(m_chip, rows);
    chipHolds(rows);
    m_pMainDlg->channelShown(m_chip);
}

void BoardPanel::ReadChipRows()
{
    if (m_pMainDlg->session().ReadRows(m_chip))
        showRowsRead();
    control<QPushButton>(panel_id::kSave)->setEnabled(false);
}

void BoardPanel::setSaveReloadEnabled(bool enabled)
{
    control<QPushButton>(panel_id::kSave)->setEnabled(enabled);
    control<QPushButton>(panel_id::kReload)->setEnabled(enabled);
}

// The way from a changed control to the chip: the registers are turned into m_sendImage, listeners
// are told, and then the rows and the automatic band flag are sent.
void BoardPanel::CommitFields()
{
    MapRegsToRows();
    emit profileChanged();
    // ShowFields sets this flag while it fills the controls, so a commit set off by that filling
    // ends here and isn't sent to the controller.
    if (m_bUpdating)
        return;
    ControllerSession& session = m_pMainDlg->session();
    {
        // Covers both sends, so the rows and the band flag are reported under a source; the block
        // ends it before the display is updated.
        const ScopedChangeSource source(ChangeSource::Panel);
        session.SendRows(m_chip, m_sendImage);
        session.setAutoSynthBand(m_chip, *m_synth.autoBand);
    }
    setSaveReloadEnabled(true);
    chipHolds(m_sendImage);
    m_pMainDlg->channelShown(m_chip);
}

void BoardPanel::ShowFields(OtherPanel other)
{
    // A plain flag, not a count: a nested ShowFields would clear it while the outer one is still
    // filling controls.
    m_bUpdating = true;
    showPower();
    for (const PanelSetting& setting : m_settings)
        showSetting(setting, other);
    m_bUpdating = false;
}

// A failed read leaves no trustworthy picture of the chip: acting on it would
// send stale rows, and a band flag of 0 that no reply ever said.
void BoardPanel::readBack()
{
    // A lost board has nothing to read. This also stops the read that openRegisterEditor makes
    // after boardLost() has closed the editor.
    if (m_boardLost)
        return;
    ControllerSession& session = m_pMainDlg->session();
    // All three reads are made before any result is tested, so a failure in one doesn't skip the
    // others.
    const std::optional<RowImage> rows = session.ReadRows(m_chip);
    const std::optional<bool> dirty = session.ReadDirty(m_chip);
    const std::optional<std::uint16_t> autoBand = session.readAutoSynthBand(m_chip);
    if (!rows || !dirty || !autoBand) {
        m_pMainDlg->channelShown(m_chip); // the rows, if they came, are what the chip holds
        return;
    }
    // Rows go into the registers first, because the controls are then filled from the registers.
    MapRowsToRegs(*rows);
    ShowFields();
    // Override is the inverse of the flag: a flag of 0 checks the button, any other value clears
    // it. onOverride() then runs just as it does for a click.
    setRadioChecked(panel_id::kOverride, *autoBand == 0);
    onOverride();
}

void BoardPanel::boardLost()
{
    // Must be set before the windows are closed: rejecting the register editor lets
    // openRegisterEditor go on to readBack(), which has to find the flag.
    m_boardLost = true;
    // Dropped before channelShown, so channelName() has no value when the main dialog asks for it.
    m_chipRows.reset();
    m_pMainDlg->channelShown(m_chip);
    // Innermost first, so each window's own loop ends before its opener's.
    const QList<QDialog*> windows = findChildren<QDialog*>();
    // The list is walked from its end, and dialogs that aren't visible are skipped as they have no
    // loop to end.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        if ((*window)->isVisible())
            (*window)->reject();
    close();
}

// Rows read while the editor runs go to it; afterwards the panel reads its own.
void BoardPanel::openRegisterEditor()
{
    runRegisterEditor(m_chip, *this, m_sendImage, m_receivedImage, m_prompter, this, m_pRegEditor);
    readBack();
}

// The controls then show what was sent, so they match the chip again.
void BoardPanel::resetToNormalOpConstants()
{
    // Any answer but Yes leaves the registers, the controls and the chip as they were.
    if (m_prompter.ask(this, QStringLiteral("Proceed with Reset of Normal Operation Constants ?"),
                       PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    const ScopedChangeSource source(ChangeSource::NormalOpConstants);
    // The constants go into the registers first; CommitFields then builds and sends the rows from
    // them, and only afterwards do the controls follow.
    SetNormalOpConstants();
    CommitFields();
    ShowFields(OtherPanel::Untouched);
    showAutoBand(*m_synth.autoBand != 0);
    m_pMainDlg->channelShown(m_chip); // by the plan it shows now
}

void BoardPanel::message(const char* text)
{
    (void)m_prompter.ask(this, QString::fromLatin1(text), PromptButtons::Ok);
}

bool BoardPanel::syncChecked() const
{
    return control<QCheckBox>(panel_id::kSync)->isChecked();
}

// Ids common to both panels are handled in the switch. The rest depend on the board's traits and
// settings and are tried in turn: plan radios, the normal radio, statistics, on/off pairs. What
// nothing claims goes to the base class.
void BoardPanel::onCommand(int id)
{
    switch (id) {
    case panel_id::kRefresh:
    case panel_id::kRefreshCommand:
        readBack();
        return;
    case panel_id::kReload:
        // The reload changes what the chip holds, so the panel reads everything back to show it.
        m_pMainDlg->session().ReloadRows(m_chip);
        readBack();
        return;
    case panel_id::kSave:
    case panel_id::kSaveCommand:
        m_pMainDlg->session().SaveToNVRAM(m_chip);
        // Both buttons stay disabled until the next commit or a dirty report enables them.
        setSaveReloadEnabled(false);
        return;
    case panel_id::kReadChipRowsCommand:
        ReadChipRows();
        return;
    case panel_id::kAdvanced:
        openRegisterEditor();
        return;
    case panel_id::kNormalOpConstants:
        resetToNormalOpConstants();
        return;
    case panel_id::kOverride:
        onOverride();
        return;
    case panel_id::kSync:
        onSync();
        return;
    default:
        break;
    }
    if (const std::optional<PlanId> plan = planOfRadio(id)) {
        onPlanRadio(*plan);
    } else if (id == m_traits.ids.normalRadio) {
        onNormal();
    } else if (id == m_traits.ids.statistics) {
        (void)m_pMainDlg->session().getResetCount(m_chip); // the count is not shown
    } else if (const RadioPair* pair = radiosWith(id)) {
        auto* clicked = control<QRadioButton>(id);
        // The partner gets the opposite state. If "on" was clicked and is now checked, "off" is
        // cleared and the field becomes 1; if "off" was clicked and is now checked, "on" is
        // cleared and the field becomes 0.
        setRadioChecked(id == pair->on ? pair->off : pair->on, !clicked->isChecked());
        *pair->field = control<QRadioButton>(pair->on)->isChecked() ? 1 : 0;
        CommitFields();
    } else {
        TemplateDialog::onCommand(id);
    }
}

// The index passed in is ignored; the current one is read from the combo box instead. Ids that
// match no list do nothing.
void BoardPanel::onListActivated(int id, int)
{
    if (id == panel_id::kSynthFreqList) {
        onSynthFreqListChanged();
    } else if (id == m_traits.ids.synthBandList) {
        m_synthBandGroup.SelectIndex(control<QComboBox>(id)->currentIndex());
        commitSynthBand();
    } else if (const ListSetting* setting = listWith(id)) {
        // The group takes the new index before applyList acts on the setting.
        setting->group->SelectIndex(control<QComboBox>(id)->currentIndex());
        applyList(*setting);
    }
}

// Mirrors onListActivated for the sliders: the combo box is first brought to the slider's
// position, then the same commit step runs. Acting on release means a drag is committed once, not
// at each position it passes.
void BoardPanel::onTrackbarReleased(int id)
{
    if (id == m_traits.ids.synthFreqTrackbar) {
        m_synthFreqGroup.SyncComboToSlider();
        CommitSynthFreq();
    } else if (id == m_traits.ids.synthBandTrackbar) {
        m_synthBandGroup.SyncComboToSlider();
        commitSynthBand();
    } else if (const ListSetting* setting = listWith(id)) {
        setting->group->SyncComboToSlider();
        applyList(*setting);
    }
}

} // namespace pelmora
