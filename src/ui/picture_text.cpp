// SPDX-License-Identifier: MIT
#include "ui/picture_text.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace pelmora {
namespace {

// Decides whether a control's text lies over a picture, and fixes the text colours of a control.
// The decision joins the control's kind with the position of its centre.
bool drawsTextOnBackground(ControlKind kind)
{
    switch (kind) {
    case ControlKind::StaticText:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
        return true;
    default:
        return false;
    }
}

} // namespace

// The pictures must be in dialog units, as entry.rect() is. A control that merely overlaps a
// picture with an edge does not count, and without pictures the answer is false.
bool textOverPicture(const ControlSpec& entry, std::span<const QRect> pictures)
{
    const QPoint centre = entry.rect().center();
    return drawsTextOnBackground(entry.kind) &&
           std::any_of(pictures.begin(), pictures.end(), [&](const QRect& p) { return p.contains(centre); });
}

void keepTextDark(QWidget& control)
{
    // Only the text role is set, so everything else still follows the desktop.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(0x00, 0x00, 0x00));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0x00, 0x00, 0x00));
    // Disabled text gets a grey of its own, or it would look the same as enabled text.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    control.setPalette(palette);
}

} // namespace pelmora
