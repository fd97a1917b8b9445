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

// The reader waits for its call to return, and a handler may open a modal
// window that holds it until the window closes. So the action answers at
// once and runs from the event loop, as Qt's own buttons click. A disabled
// control is not the user's to use, by any input: it refuses now, and again
// if it has been disabled by the time the action runs.
template <typename Control, typename Action> void actAfterAnswering(Control* control, Action action)
{
    if (!control->isEnabled())
        return;
    QMetaObject::invokeMethod(
        control,
        [control, action] {
            if (control->isEnabled())
                action(*control);
        },
        Qt::QueuedConnection);
}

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
        actAfterAnswering(button(), [](QAbstractButton& button) { button.click(); });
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
    void setCurrentValue(const QVariant& value) override
    {
        const int position = value.toInt();
        actAfterAnswering(trackbar(), [position](Trackbar& trackbar) { moveTo(trackbar, position); });
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (trackbar()->isEnabled())
            names << increaseAction() << decreaseAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        // A step is taken from where the trackbar is when it runs.
        if (action == increaseAction())
            actAfterAnswering(trackbar(), [](Trackbar& trackbar) { step(trackbar, 1); });
        else if (action == decreaseAction())
            actAfterAnswering(trackbar(), [](Trackbar& trackbar) { step(trackbar, -1); });
        else
            QAccessibleWidget::doAction(action);
    }

private:
    Trackbar* trackbar() const { return static_cast<Trackbar*>(widget()); }

    static void moveTo(Trackbar& trackbar, int position)
    {
        trackbar.moveTo(std::clamp(position, trackbar.minimum(), trackbar.maximum()));
    }

    static void step(Trackbar& trackbar, int direction)
    {
        moveTo(trackbar, trackbar.value() + direction * trackbar.singleStep());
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
