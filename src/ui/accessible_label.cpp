#include "ui/accessible_label.h"

#include "ui/mnemonic.h"

#include <QAbstractSlider>
#include <QComboBox>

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
    control.setAccessibleName(label);
    if (qobject_cast<QComboBox*>(&control) || qobject_cast<QAbstractSlider*>(&control))
        control.setAccessibleDescription(label);
}

} // namespace pelmora
