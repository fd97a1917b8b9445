#pragma once

#include "app/pelmora_client.h"
#include "ui/template_dialog.h"

namespace pelmora {

// Seven bars for the analog values; created hidden with the main window.
class MonitorDlg : public TemplateDialog, public CPelmoraClient {
    Q_OBJECT

public:
    explicit MonitorDlg(QWidget* owner);
};

} // namespace pelmora
