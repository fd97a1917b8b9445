// SPDX-License-Identifier: MIT
#pragma once

#include "pelmora_dlg.h"

#include <QApplication>

namespace pelmora {

// The application object: runs the main window as a modal dialog; when it
// closes, the program ends.
class CPelmoraApp : public QApplication {
    Q_OBJECT

public:
    CPelmoraApp(int& argc, char** argv);

    int run(const CPelmoraDlg::Environment& env);
};

} // namespace pelmora
