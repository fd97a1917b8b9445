// SPDX-License-Identifier: MIT
#include "ui/accessible_label.h"

#include "ui/mnemonic.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>

namespace pelmora {
namespace {

bool textIsCaption(ControlKind kind)
{
    switch (kind) {
    case ControlKind::DropDownList:
    case ControlKind::Trackbar:
    case ControlKind::Edit:
    case ControlKind::VerticalProgressBar:
    case ControlKind::Picture:
    case ControlKind::Icon:
        return false;
    default:
        return true;
    }
}

} // namespace

QString accessibleLabel(const ControlSpec& entry)
{
    if (!entry.label.isEmpty() || !textIsCaption(entry.kind))
        return entry.label;
    return withoutMnemonic(entry.text);
}

void applyAccessibleLabel(QWidget& control, const QString& label)
{
    // A label's name follows its text, so a reader hears the value it shows;
    // a caption that is not the text itself describes it.
    if (const auto* text = qobject_cast<QLabel*>(&control)) {
        control.setAccessibleDescription(label == text->text() ? QString() : label);
        return;
    }
    control.setAccessibleName(label);
    if (qobject_cast<QComboBox*>(&control) || qobject_cast<QAbstractSlider*>(&control))
        control.setAccessibleDescription(label);
}

} // namespace pelmora
