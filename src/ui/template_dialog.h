// SPDX-License-Identifier: MIT
#pragma once

#include "ui/dialog_template.h"

#include <QDialog>
#include <QHash>
#include <QSize>

#include <functional>

class QScrollArea;

namespace pelmora {

class WheelGuard;

// A window built from a dialog template: every control at its rectangle,
// found by id. Buttons and posted commands meet in onCommand(), so a window
// handles both in one switch. Handlers run for user actions only: setting a
// control from code never calls them. The controls keep their places in
// dialog units on a content page that scrolls when the window is smaller,
// so a window larger than the screen is never cut off.
class TemplateDialog : public QDialog {
    Q_OBJECT

public:
    // The ids of a window's OK and Cancel buttons.
    static constexpr int kCommandOk = 1;
    static constexpr int kCommandCancel = 2;

    // Builds the widget of a Custom control; nullptr leaves a blank stand-in.
    using CustomControlFactory = std::function<QWidget*(const ControlSpec& entry, QWidget* parent)>;

    explicit TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr,
                            const CustomControlFactory& customControls = {});

    // The template's size in pixels, the window's when the screen has room.
    [[nodiscard]] QSize contentSize() const;
    // Puts the window's frame at `frame`, the window as large as fits in it.
    void placeIn(const QRect& frame);
    // A page that grows or shrinks (lines shown below the template's): the
    // window follows, as large as fits on its screen.
    void setContentSize(const QSize& dialogUnits);

    // nullptr when no control has this id (unnamed ones have -1).
    QWidget* widget(int id) const;
    // nullptr also when the control is of another type.
    template <class T> T* control(int id) const { return qobject_cast<T*>(widget(id)); }

    // Names a control whose template text is no caption, as its label says.
    void setAccessibleLabel(int id, const QString& label);

    // Also unchecks the checked member of an exclusive group, which
    // QAbstractButton::setChecked(false) ignores.
    void setRadioChecked(int id, bool checked);

    // Delivers a command through the event loop, as another window's posted
    // message would arrive.
    void postCommand(int id);

protected:
    // A push button, check box or radio button clicked, or a posted command.
    // By default kCommandOk accepts and kCommandCancel rejects the window.
    virtual void onCommand(int id);
    // The user picked an entry (again or anew) in a drop-down list.
    virtual void onListActivated(int id, int index);
    // A mouse drag or click on a trackbar ended.
    virtual void onTrackbarReleased(int id);

private:
    QWidget* addControl(const ControlSpec& entry, const CustomControlFactory& customControls);
    void connectControl(QWidget* control, int id);

    void fitToContent();
    [[nodiscard]] QSize fittedSize(const QSize& room) const;
    [[nodiscard]] int scrollBarExtent() const;

    WheelGuard* m_wheelGuard = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_content = nullptr;
    QHash<int, QWidget*> m_controls;
};

} // namespace pelmora
