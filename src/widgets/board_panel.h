#pragma once

#include "app/panel_host.h"
#include "app/pelmora_client.h"
#include "link/protocol.h"
#include "ui/template_dialog.h"

#include <QString>

namespace pelmora {

class TraceSink;

// Control ids both board panels share.
namespace panel_id {
inline constexpr int kSave = 1075;
inline constexpr int kReload = 1076;
inline constexpr int kRefresh = 1074;
inline constexpr int kAdvanced = 1006;
inline constexpr int kNormalOpConstants = 1007;
inline constexpr int kSync = 1224;
inline constexpr int kHardwareLine = 1102;
inline constexpr int kFirmwareLine = 1103;
inline constexpr int kSoftwareLine = 1290;
// Commands that no control carries.
inline constexpr int kSaveCommand = 1070;
inline constexpr int kReadChipRowsCommand = 1071;
inline constexpr int kRefreshCommand = 32839;
} // namespace panel_id

// What the receiver and transmitter panels have in common: the identity
// lines, the read-back sequence, Save / ReLoad and the rows read last.
class BoardPanel : public TemplateDialog, public CPelmoraClient {
    Q_OBJECT

public:
    BoardPanel(ChipType chip, const DialogTemplate& dialog, TraceSink& traces, QWidget* owner);

    // The main window; set before the panel is used.
    PanelHost* m_pMainDlg = nullptr;

    [[nodiscard]] ChipType chipType() const { return m_chip; }
    [[nodiscard]] const RowImage& receivedImage() const { return m_receivedImage; }

    void ChipRowsRcvd(const RowImage& rows);
    void FirmwareVersionRcvd(const FirmwareVersionRecord& record);
    void SetSoftwareVersion(const QString& version);

    void SerialNumberRcvd(const SerialNumberRecord& record) override;
    void SyncChanged(int state) override;
    void DirtyRcvd(bool dirty) override;

    // ReadRows, then "Save" disabled.
    void ReadChipRows();

protected:
    void onCommand(int id) override;

    // Rows, dirty flag and automatic band read back; then the panel's own follow-up.
    void readBack();
    virtual void readBackDone(std::uint16_t autoSynthBand) { (void)autoSynthBand; }
    // The rows just read are in receivedImage().
    virtual void rowsReceived() {}

    void setSaveReloadEnabled(bool enabled);

private:
    ChipType m_chip;
    TraceSink& m_traces;
    RowImage m_receivedImage{};
};

} // namespace pelmora
