// SPDX-License-Identifier: MIT
#pragma once

#include "ui/dialog_template.h"
#include "ui/dialog_units.h"

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QSize>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QScrollArea;
class QSettings;

namespace pelmora {

class WheelGuard;

// A window built from a dialog template: every control at its rectangle,
// found by id. Buttons and posted commands meet in onCommand(), so a window
// handles both in one switch. Handlers run for user actions only: setting a
// control from code never calls them. The controls keep their places in
// dialog units on a content page that scrolls when the window is smaller,
// so a window larger than the screen is never cut off.
//
// Every such window zooms: its context menu and its shortcuts ("Zoom In"
// Ctrl++ or Ctrl+=, "Zoom Out" Ctrl+-, "Fit to Window", "Actual Size" Ctrl+0)
// lay the same template out at larger or smaller base units, fonts and all.
// A window with a name remembers its zoom; one without a remembered zoom
// starts at the largest fitting zoom its screen has room for.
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
    // The same in dialog units, whatever the zoom.
    [[nodiscard]] QSize contentUnits() const { return m_units; }
    // Puts the window's frame at `frame`, the window as large as fits in it.
    void placeIn(const QRect& frame);
    // A page that grows or shrinks (lines shown below the template's): the
    // window follows, as large as fits on its screen.
    void setContentSize(const QSize& dialogUnits);
    // Moves a control, in dialog units.
    void setControlRect(int id, const QRect& dialogUnits);
    // Gives a control a font of its own, chosen for 100 %; it zooms with the window.
    void setControlFont(int id, const QFont& font);

    // In per cent.
    [[nodiscard]] int zoom() const { return m_zoom; }
    // Lays the window out at `zoom` (kept within the steps' range), the window
    // as large as fits on its screen, and remembers it.
    void setZoom(int zoom);
    // Where this window and the windows it owns remember their zoom between
    // runs, under the template's name; this window takes its own at once.
    void rememberZoomIn(QSettings* settings);
    [[nodiscard]] const QString& settingsName() const { return m_name; }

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
    // The actions added to the window, then the zoom's.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The zoom's entries, for a window that builds a context menu of its own.
    void addZoomActions(QMenu& menu) const;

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
    void addZoomAction(const QString& text, const QList<QKeySequence>& keys,
                       const std::function<int()>& zoom);
    [[nodiscard]] QSettings* zoomSettings() const;

    void layOut();
    void fitToContent();
    [[nodiscard]] QSize fittedSize(const QSize& room) const;
    [[nodiscard]] int scrollBarExtent() const;

    WheelGuard* m_wheelGuard = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_content = nullptr;
    QHash<int, QWidget*> m_controls;
    // Every control with its entry, whose rectangle layOut() converts.
    std::vector<std::pair<QWidget*, ControlSpec>> m_layout;
    QHash<QWidget*, QFont> m_ownFonts; // at 100 %
    QSize m_units;                     // the page, in dialog units
    int m_zoom = kActualSize;
    QString m_name;
    QSettings* m_settings = nullptr;
    std::vector<QAction*> m_zoomActions;
};

} // namespace pelmora
