// SPDX-License-Identifier: MIT
#pragma once

#include "ui/template_dialog.h"

#include <QString>

#include <cstdint>

namespace pelmora {

// The number the About box shows for a board: the digits of its serial text
// read as a decimal number (0 when there are none), kept within 32 bits.
[[nodiscard]] std::uint32_t serialNumberValue(const QString& serialText);

// "%ld (0x%08X)" of serialNumberValue.
[[nodiscard]] QString serialNumberLine(const QString& serialText);

class CAboutDlg : public TemplateDialog {
    Q_OBJECT

public:
    static constexpr int kVersionLine = 1291;
    static constexpr int kRxSerialLine = 1101;
    static constexpr int kTxSerialLine = 1102;

    CAboutDlg(const QString& versionLine, const QString& rxSerial, const QString& txSerial, QWidget* parent);
};

} // namespace pelmora
