// SPDX-License-Identifier: MIT
#include "about_dlg.h"

#include "res/resource_paths.h"

#include <QLabel>

namespace pelmora {

namespace {

// The version and serial lines are left empty here; the constructor fills them in by control id.
DialogTemplate aboutTemplate()
{
    using K = ControlKind;
    return {100,
            "About Pelmora",
            235,
            83,
            false,
            true,
            true,
            {
                {128, K::Icon, QString::fromLatin1(res::kApplicationIcon), 11, 17, 21, 20},
                {CAboutDlg::kVersionLine, K::StaticText, "", 40, 10, 119, 8},
                {-1, K::StaticText, "60 GHz radio development kit", 40, 25, 119, 8},
                {TemplateDialog::kCommandOk, K::DefaultPushButton, "OK", 178, 7, 50, 16},
                {CAboutDlg::kRxSerialLine, K::StaticText, "", 42, 41, 161, 11, {}, 0, "Rx serial number"},
                {CAboutDlg::kTxSerialLine, K::StaticText, "", 42, 56, 161, 11, {}, 0, "Tx serial number"},
            },
            "about"};
}

} // namespace

std::uint32_t serialNumberValue(const QString& serialText)
{
    // Wider than the result, so that multiplying a full 32-bit value by 10 cannot overflow before
    // the mask. Masking at each digit keeps the number modulo 2^32: "4294967297" gives 1.
    std::uint64_t value = 0;
    for (const QChar c : serialText) {
        // Other characters are skipped and do not end the number: "AB12-3" gives 123. isDigit()
        // also accepts digits of other scripts, for which subtracting '0' would be wrong, hence
        // the ASCII test.
        if (c.isDigit() && c.unicode() < 128)
            value = (value * 10 + static_cast<std::uint64_t>(c.unicode() - '0')) & 0xFFFFFFFFu;
    }
    return static_cast<std::uint32_t>(value);
}

QString serialNumberLine(const QString& serialText)
{
    const std::uint32_t value = serialNumberValue(serialText);
    // The cast matches %ld, which expects a long. "255" gives "255 (0x000000FF)".
    return QString::asprintf("%ld (0x%08X)", static_cast<long>(value), value);
}

CAboutDlg::CAboutDlg(const QString& versionLine, const QString& rxSerial, const QString& txSerial,
                     QWidget* parent)
    : TemplateDialog(aboutTemplate(), parent)
{
    // The template's controls exist once the base class is constructed, so they can be looked up
    // here.
    control<QLabel>(kVersionLine)->setText(versionLine);
    control<QLabel>(kRxSerialLine)->setText(serialNumberLine(rxSerial));
    control<QLabel>(kTxSerialLine)->setText(serialNumberLine(txSerial));
}

} // namespace pelmora
