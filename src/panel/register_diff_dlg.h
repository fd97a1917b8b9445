// SPDX-License-Identifier: MIT
#pragma once

#include "chip/board_profile.h"
#include "chip/register_diff.h"
#include "ui/template_dialog.h"

#include <vector>

class QTableWidget;

namespace pelmora {

class ProfileFiles;

// Where a panel's chip differs from a reference, field by field: the
// board's factory image, either generation's default image, or a profile.
// A window beside the panel: it follows the panel's settings while it is open.
class RegisterDiffDlg : public TemplateDialog {
    Q_OBJECT

public:
    static constexpr int kReferenceList = 1001;
    static constexpr int kSummary = 1002;
    static constexpr int kTable = 1003;

    // `live` is what the panel last sent and shows.
    RegisterDiffDlg(const BoardProfile& live, ProfileFiles& profiles, QWidget* owner);

    [[nodiscard]] const std::vector<FieldDifference>& differences() const { return m_differences; }
    // Compares again when the panel's settings are no longer those compared.
    void setLive(const BoardProfile& live);

protected:
    void onListActivated(int id, int index) override;

private:
    void compareWith(const RegisterReference& reference);

    BoardProfile m_live;
    ProfileFiles& m_profiles;
    RegisterReference m_reference;
    std::vector<FieldDifference> m_differences;
    int m_referenceIndex = 0; // the list's entry the table shows
};

} // namespace pelmora
