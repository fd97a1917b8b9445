// SPDX-License-Identifier: MIT
#include "pelmora_app.h"

#include "session/version.h"
#include "ui/application_title.h"

namespace pelmora {

CPelmoraApp::CPelmoraApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromLatin1(kApplicationTitle));
    setApplicationVersion(QString::fromLatin1(kPelmoraVersion));
    setDesktopFileName(QStringLiteral("pelmora"));
}

int CPelmoraApp::run(const CPelmoraDlg::Environment& env)
{
    CPelmoraDlg dlg(env);
    (void)dlg.exec(); // how the window ended does not matter: the program ends either way
    return 0;
}

} // namespace pelmora
