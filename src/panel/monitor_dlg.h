// SPDX-License-Identifier: MIT
#pragma once

#include "link/pelmora_client.h"
#include "ui/template_dialog.h"

namespace pelmora {

// Seven bars for the analog values; created hidden with the main window.
// "Close" hides it. Its reading of a record is its own: values 0 to 6, low
// byte only, on bars of 0 to 100.
class MonitorDlg : public TemplateDialog, public CPelmoraClient {
    Q_OBJECT

public:
    // Bar i, showing record value i, has id kFirstBar + i.
    static constexpr int kFirstBar = 1078;
    static constexpr int kBarCount = 7;

    explicit MonitorDlg(QWidget* owner);

    void ADValuesRcvd(const ADRecord& record) override;
};

} // namespace pelmora
