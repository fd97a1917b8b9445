// SPDX-License-Identifier: MIT
#include "widgets/accessible_led.h"

#include "widgets/led.h"

#include <QAccessibleWidget>

namespace pelmora {
namespace {

QString lampStateText(const CLed& lamp)
{
    if (!lamp.isEnabled())
        return QStringLiteral("Unknown");
    switch (lamp.mode()) {
    case LedMode::On:
        return QStringLiteral("On");
    case LedMode::Off:
        return QStringLiteral("Off");
    case LedMode::Disabled:
        break;
    }
    return QStringLiteral("Dim");
}

class AccessibleLamp final : public QAccessibleWidget {
public:
    explicit AccessibleLamp(CLed* lamp) : QAccessibleWidget(lamp, QAccessible::StaticText) {}

    // The window names the lamp by its caption; here that caption describes
    // the state, which is the name a reader hears first.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return lampStateText(*static_cast<const CLed*>(widget()));
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* accessibleLamp(const QString&, QObject* object)
{
    if (auto* lamp = qobject_cast<CLed*>(object))
        return new AccessibleLamp(lamp);
    return nullptr;
}

} // namespace

void installAccessibleLamps()
{
    QAccessible::installFactory(accessibleLamp); // a factory already installed is not added again
}

void announceLamp(CLed& lamp)
{
    QAccessibleEvent changed(&lamp, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void announceLampKnown(CLed& lamp)
{
    QAccessible::State disabled;
    disabled.disabled = true;
    QAccessibleStateChangeEvent stateChanged(&lamp, disabled);
    QAccessible::updateAccessibility(&stateChanged);
    announceLamp(lamp);
}

} // namespace pelmora
