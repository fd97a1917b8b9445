// SPDX-License-Identifier: MIT
#include "ui/control_factory.h"

#include "ui/dialog_units.h"
#include "ui/elided_label.h"
#include "ui/icon_view.h"
#include "ui/mnemonic.h"
#include "ui/svg_picture.h"
#include "ui/trackbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace pelmora {
namespace {

// Turns one template entry into a Qt widget and works out its rectangle. createControl picks the
// widget by kind, handing kinds that need more than a constructor call to the helpers here.
// controlGeometry is a separate step that takes the finished widget, because some kinds are sized
// by the widget's own size hint. No state is kept between calls.
Qt::Alignment horizontalAlignment(ControlFlags flags)
{
    // Centre wins when both flags are set, and neither flag means left.
    if (flags & ControlFlag::AlignCenter)
        return Qt::AlignHCenter;
    if (flags & ControlFlag::AlignRight)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

QWidget* createStaticText(const ControlSpec& entry, QWidget* parent)
{
    // Labels here have no buddies, so Qt would show the '&' of a mnemonic.
    const QString text = withoutMnemonic(entry.text);
    const bool oneLine = entry.flags & ControlFlag::EndEllipsis;
    auto* label = oneLine ? new ElidedLabel(text, parent) : new QLabel(text, parent);
    // A single line sits in the middle of its rectangle; wrapped text starts at the top, so that
    // further lines have room below.
    label->setAlignment(horizontalAlignment(entry.flags) | (oneLine ? Qt::AlignVCenter : Qt::AlignTop));
    label->setWordWrap(!oneLine);
    return label;
}

QWidget* createPushButton(const ControlSpec& entry, QWidget* parent)
{
    // The '&' stays in this text, since QPushButton makes a shortcut of it.
    auto* button = new QPushButton(entry.text, parent);
    if (entry.kind == ControlKind::DefaultPushButton) {
        // Qt turns this on by itself only for buttons with a QDialog parent, so it is set for
        // other parents too.
        button->setAutoDefault(true);
        button->setDefault(true);
    }
    return button;
}

QWidget* createEdit(const ControlSpec& entry, QWidget* parent)
{
    auto* edit = new QLineEdit(entry.text, parent);
    // Zero means no limit of the template's own; passing it on would leave an edit that accepts no
    // text. A longer initial text is cut to the limit.
    if (entry.maxLength > 0)
        edit->setMaxLength(entry.maxLength);
    return edit;
}

QWidget* createProgressBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setOrientation(Qt::Vertical);
    bar->setTextVisible(false);
    return bar;
}

} // namespace

// The parent owns the widget and deletes it; with a null parent that falls to the caller.
QWidget* createControl(const ControlSpec& entry, QWidget* parent)
{
    // There is no default case, so a compiler that checks enum switches can point out a new kind
    // not handled here.
    switch (entry.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
        return createPushButton(entry, parent);
    case ControlKind::CheckBox:
        return new QCheckBox(entry.text, parent);
    case ControlKind::RadioButton:
        return new QRadioButton(entry.text, parent);
    case ControlKind::DropDownList:
        return new QComboBox(parent);
    case ControlKind::Trackbar:
        return new Trackbar(entry.flags & ControlFlag::Vertical ? Qt::Vertical : Qt::Horizontal, parent);
    case ControlKind::StaticText:
        return createStaticText(entry, parent);
    case ControlKind::GroupBox:
        return new QGroupBox(entry.text, parent);
    case ControlKind::Edit:
        return createEdit(entry, parent);
    case ControlKind::VerticalProgressBar:
        return createProgressBar(parent);
    case ControlKind::Picture:
        return new SvgPicture(entry.text, parent);
    case ControlKind::Icon:
        return new IconView(QIcon(entry.text), parent);
    case ControlKind::Custom:
        break;
    }
    // A blank stand-in keeps the rectangle and the id of a custom control the
    // window did not build.
    return new QWidget(parent);
}

QRect controlGeometry(const ControlSpec& entry, const QWidget& control, int zoom)
{
    // The zoom is applied first, and the size hints below are already in pixels. They follow the
    // control's font, so set that before asking for the geometry.
    QRect rect = dialogUnitsToPixels(entry.rect(), zoom);
    // The smaller height wins: a 150 pixel extent with a hint of 24 gives 24, while an extent of
    // 20 stays 20.
    if (entry.kind == ControlKind::DropDownList)
        rect.setHeight(std::min(rect.height(), control.sizeHint().height()));
    else if (entry.kind == ControlKind::Icon)
        rect.setSize(control.sizeHint());
    return rect;
}

} // namespace pelmora
