// SPDX-License-Identifier: MIT
#include "ui/accessible_controls.h"

#include "ui/mnemonic.h"
#include "ui/trackbar.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace pelmora {
namespace {

QAccessible::Role buttonRole(const QAbstractButton& button)
{
    if (qobject_cast<const QCheckBox*>(&button))
        return QAccessible::CheckBox;
    if (qobject_cast<const QRadioButton*>(&button))
        return QAccessible::RadioButton;
    return QAccessible::Button;
}

// Press and Toggle are a click: the button changes as a click changes it,
// and clicked() runs the window's handler.
class AccessibleButton final : public QAccessibleWidget {
public:
    explicit AccessibleButton(QAbstractButton* button) : QAccessibleWidget(button, buttonRole(*button)) {}

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = withoutMnemonic(button()->text());
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        if (const auto* push = qobject_cast<const QPushButton*>(button()))
            state.defaultButton = push->isDefault();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (button()->isEnabled()) {
            names << pressAction();
            if (button()->isCheckable())
                names << toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != pressAction() && action != toggleAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (button()->isEnabled())
            button()->click();
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A value set, or a step up or down, is one finished gesture.
class AccessibleTrackbar final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleTrackbar(Trackbar* trackbar) : QAccessibleWidget(trackbar, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(trackbar()->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return trackbar()->value(); }
    QVariant maximumValue() const override { return trackbar()->maximum(); }
    QVariant minimumValue() const override { return trackbar()->minimum(); }
    QVariant minimumStepSize() const override { return trackbar()->singleStep(); }
    void setCurrentValue(const QVariant& value) override { moveTo(value.toInt()); }

    QStringList actionNames() const override
    {
        QStringList names;
        if (trackbar()->isEnabled())
            names << increaseAction() << decreaseAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == increaseAction())
            moveTo(trackbar()->value() + trackbar()->singleStep());
        else if (action == decreaseAction())
            moveTo(trackbar()->value() - trackbar()->singleStep());
        else
            QAccessibleWidget::doAction(action);
    }

private:
    Trackbar* trackbar() const { return static_cast<Trackbar*>(widget()); }

    // A disabled trackbar is not the user's to move, by any input.
    void moveTo(int position)
    {
        if (trackbar()->isEnabled())
            trackbar()->moveTo(std::clamp(position, trackbar()->minimum(), trackbar()->maximum()));
    }
};

QAccessibleInterface* accessibleControl(const QString&, QObject* object)
{
    if (auto* trackbar = qobject_cast<Trackbar*>(object))
        return new AccessibleTrackbar(trackbar);
    if (qobject_cast<QPushButton*>(object) || qobject_cast<QCheckBox*>(object) ||
        qobject_cast<QRadioButton*>(object))
        return new AccessibleButton(static_cast<QAbstractButton*>(object));
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    QAccessible::installFactory(accessibleControl); // a factory already installed is not added again
}

} // namespace pelmora
