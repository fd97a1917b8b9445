// SPDX-License-Identifier: MIT
#pragma once

#include "base/change_observer.h"
#include "base/protocol.h"
#include "chip/board_profile.h"
#include "link/pelmora_client.h"
#include "panel/panel_host.h"
#include "panel/panel_ids.h"
#include "panel/panel_settings.h"
#include "panel/status_display.h"
#include "regedit/register_editor_owner.h"
#include "ui/template_dialog.h"
#include "widgets/slider_group.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelmora {

class Prompter;
class RegisterEditor;
class TraceSink;

// What the receiver and transmitter panels have in common: identity lines,
// the read-back sequence, Save / ReLoad, the commit of every change, the
// slider-group settings, the synthesizer controls with the channel plans and
// Sync, the status display and the register editor's routing. A panel adds
// its field block, its settings table and its power control.
class BoardPanel : public TemplateDialog, public CPelmoraClient, public RegisterEditorOwner {
    Q_OBJECT

public:
    BoardPanel(ChipType chip, const DialogTemplate& dialog, const BoardPanelTraits& traits,
               Prompter& prompter, TraceSink& traces, QWidget* owner);

    // The main window; set before the panel is used.
    PanelHost* m_pMainDlg = nullptr;

    [[nodiscard]] ChipType chipType() const { return m_chip; }
    [[nodiscard]] const RowImage& receivedImage() const { return m_receivedImage; }
    [[nodiscard]] const SendImage& sendImage() const { return m_sendImage; }
    // What this panel calls the channel its chip is on ("61.02 GHz"), from
    // the rows last sent to it or read from it; nothing before either and
    // after the board was lost.
    [[nodiscard]] std::optional<std::string> channelName() const;
    [[nodiscard]] bool syncChecked() const;

    // The field block's normal-operation values; neither packs nor sends.
    virtual void SetNormalOpConstants() = 0;

    // Rows read from the chip, whoever asked: kept as what the chip holds and
    // handed to the open register editor. Whoever asked shows them.
    void ChipRowsRcvd(const RowImage& rows) override;
    // The rows last received in the controls, unless the register editor has them.
    void showRowsRead();
    void FirmwareVersionRcvd(const FirmwareVersionRecord& record) override;
    void SetSoftwareVersion(const QString& version);

    void ADValuesRcvd(const ADRecord& record) override;
    // No valid analog record has come for a while: the readouts are greyed
    // with the time of the last one until the next record.
    void analogValuesOld();
    // When the last analog record came; null before the first.
    [[nodiscard]] QTime lastRecordAt() const { return m_status.lastRecordAt(); }
    void SerialNumberRcvd(const SerialNumberRecord& record) override;
    void SyncChanged(int state) override;
    void DirtyRcvd(bool dirty) override;

    // For the register editor: its own rows, the panel's fields untouched;
    // and a read whose rows go to the editor while it is open.
    void SendChipRows(const SendImage& rows) override;
    void ReadChipRows() override;

    // What the Sync link reads and calls (PanelSync).
    [[nodiscard]] PlanId checkedPlan() const;
    // The Synth Freq list's selection; -1 for none.
    [[nodiscard]] int listedChannel() const;
    void SelectPlan(PlanId planId);
    // The plan's entry `index` shown and sent, as if chosen in this list, and
    // handed on to no one.
    void followChannel(PlanId planId, int index);
    void onSynthFreqListChanged();

    // The panel's settings as a profile keeps them: the rows it last sent,
    // its band flag and the board's serial number.
    [[nodiscard]] BoardProfile profile() const;
    // Sends a checked profile as a commit does, rows then flag, and shows it;
    // `took` learns once they have gone whether both writes did (a failure
    // has been reported).
    void loadProfile(const BoardProfile& profile, std::function<void(bool took)> took);
    // The same for settings from elsewhere (an undo, a restore), put down to `source`.
    void commitSettings(const SendImage& rows, std::uint8_t autoBand, ChangeSource source,
                        std::function<void(bool took)> took = {});
    // Rows (and the band flag, when it was sent too) that went to the chip
    // from elsewhere (a remote command): the controls show them as after a
    // Refresh, and the panel keeps them as what it last sent.
    void showCommitted(const SendImage& rows, std::optional<std::uint8_t> autoBand);

signals:
    // What profile() returns may have changed: rows were packed or shown as sent.
    void profileChanged();

public:
    void setAgcUpdate(StatusDisplay::AgcUpdate agcUpdate) { m_status.setAgcUpdate(std::move(agcUpdate)); }

    // The board's controller is gone: every window opened from the panel
    // closes without the read-back or the writes its closing would bring,
    // the panel hides, and it reads nothing back until boardAttached().
    void boardLost();
    void boardAttached() { m_boardLost = false; }

protected:
    // The panel's start-up, once its field block holds the normal-operation
    // values: binds the settings, shows the first plan, selects Normal.
    void startUp(std::vector<PanelSetting> settings, SynthFields synth);

    // Packs the field block into the send image.
    virtual void MapRegsToRows() = 0;
    // Unpacks rows 0 .. 14 (a received image, or a profile's rows) into the field block.
    virtual void MapRowsToRegs(std::span<const std::uint8_t> rows) = 0;
    // The power control from the power-down bits.
    virtual void showPower() = 0;

    // Packs; then, unless ShowFields is running, sends rows and flag.
    void CommitFields();
    // Rows read back bring the other panel (with Sync on) to the plan found;
    // values set here, which its chip never saw, leave it alone.
    enum class OtherPanel { FollowsPlan, Untouched };
    void ShowFields(OtherPanel other = OtherPanel::FollowsPlan);

    void onCommand(int id) override;
    void onListActivated(int id, int index) override;
    void onTrackbarReleased(int id) override;

    SendImage m_sendImage{};
    bool m_bUpdating = false;
    RegisterEditor* m_pRegEditor = nullptr;
    CSliderGroup m_synthFreqGroup;
    CSliderGroup m_synthBandGroup;

private:
    // Rows, dirty flag and automatic band read back, then the controls shown
    // and the "Override" handler, which ends with a commit. After any failed
    // read the controls stay as they were and nothing is sent.
    void readBack();
    void setSaveReloadEnabled(bool enabled);
    void openRegisterEditor();
    void resetToNormalOpConstants();
    void message(const char* text);
    // The rows the chip holds now, as far as the panel knows.
    void chipHolds(std::span<const std::uint8_t> rows);

    // The settings table.
    void bindSetting(const PanelSetting& setting);
    void showSetting(const PanelSetting& setting, OtherPanel other);
    void showList(const ListSetting& setting);
    void showRadios(const RadioPair& pair);
    void applyList(const ListSetting& setting);
    [[nodiscard]] const ListSetting* listWith(int id) const;
    [[nodiscard]] const RadioPair* radiosWith(int id) const;

    // The synthesizer controls, channel plans and Sync.
    void bindSynth();
    const ChannelPlan& PlanTable();
    void CommitSynthFreq();
    void sendListedChannel();
    void commitSynthBand();
    void DetectPlan(OtherPanel other);
    void showSynthBand();
    void showAutoBand(bool automatic);
    void onOverride();
    void onNormal();
    void onPlanRadio(PlanId planId);
    void onSync();

    ChipType m_chip;
    const BoardPanelTraits& m_traits;
    Prompter& m_prompter;
    TraceSink& m_traces;
    RowImage m_receivedImage{};
    std::optional<SendImage> m_chipRows;
    bool m_boardLost = false;
    std::string m_serial;
    std::vector<PanelSetting> m_settings;
    SynthFields m_synth{};
    StatusDisplay m_status;
};

} // namespace pelmora
