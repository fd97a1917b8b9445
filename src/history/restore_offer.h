// SPDX-License-Identifier: MIT
#pragma once

#include "journal/chip_settings.h"
#include "ui/template_dialog.h"

#include <optional>

namespace pelmora {

class BoardPanel;
class Journal;

// Says that a board came back without the settings last sent to it, field
// by field, and offers to send them back: "Restore" commits them as the
// panel's, journalled as a restore; "Keep the board's" leaves the board as
// it is. A window beside the panel that waits for an answer; it never sends
// by itself.
class RestoreOffer final : public TemplateDialog {
    Q_OBJECT

public:
    static constexpr int kText = 1001;
    static constexpr int kTable = 1002;
    static constexpr int kRestore = 1003;
    static constexpr int kKeep = 1004;

    RestoreOffer(BoardPanel& panel, LostSettings lost);

    [[nodiscard]] const LostSettings& lost() const { return m_lost; }
    // The board holds `now` (a change was sent to it meanwhile): the list
    // shows what still differs, and the offer goes once nothing does.
    void boardNow(const ChipSettings& now);

protected:
    void onCommand(int id) override;

private:
    void showFields();

    BoardPanel& m_panel;
    LostSettings m_lost;
};

// The board the panel shows has come back holding `now`: when that is not
// what its journal last sent, the offer opens beside the panel (one at a
// time, the newest); otherwise an offer left open goes.
void offerLostSettings(BoardPanel& panel, const Journal& journal, const ChipSettings& now);

} // namespace pelmora
