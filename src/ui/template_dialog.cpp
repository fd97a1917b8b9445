// SPDX-License-Identifier: MIT
#include "ui/template_dialog.h"

#include "ui/accessible_controls.h"
#include "ui/accessible_label.h"
#include "ui/control_factory.h"
#include "ui/dialog_units.h"
#include "ui/screen_fit.h"
#include "ui/trackbar.h"
#include "ui/wheel_guard.h"
#include "ui/window_layout.h"
#include "ui/window_places.h"
#include "ui/zoom_steps.h"
#include "ui/zoomable.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace pelmora {
namespace {

// Builds a window from a list of controls in dialog units and keeps it laid out at a zoom. The
// constructor picks the zoom, creates the controls on m_content, puts that into a scroll area and
// calls layOut(), which derives fonts, geometry and window size from m_units, m_layout and
// m_ownFonts. Later zoom changes run the same layOut() from the same unscaled values, so rounding
// does not build up. User input reaches onCommand(), onListActivated() and onTrackbarReleased()
// with the control's id.
Qt::WindowFlags windowFlagsFor(const DialogTemplate& dialogTemplate)
{
    struct TitleBarButton {
        bool DialogTemplate::*wanted;
        Qt::WindowType hint;
    };
    static constexpr TitleBarButton kButtons[] = {
        {&DialogTemplate::systemMenu, Qt::WindowSystemMenuHint},
        {&DialogTemplate::minimizeBox, Qt::WindowMinimizeButtonHint},
        {&DialogTemplate::closeBox, Qt::WindowCloseButtonHint},
    };
    // Window managers give dialog-type windows no minimize button.
    Qt::WindowFlags flags = dialogTemplate.minimizeBox ? Qt::Window : Qt::Dialog;
    // CustomizeWindowHint turns off the default title-bar buttons, so those the template does not
    // ask for stay away.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    for (const TitleBarButton& button : kButtons) {
        if (dialogTemplate.*button.wanted)
            flags |= button.hint;
    }
    return flags;
}

} // namespace

TemplateDialog::TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent,
                               const CustomControlFactory& customControls)
    : QDialog(parent, windowFlagsFor(dialogTemplate)), m_units(dialogTemplate.width, dialogTemplate.height),
      m_name(dialogTemplate.name)
{
    installAccessibleControls();
    setWindowTitle(dialogTemplate.caption);
    // The zoom remembered, or the largest that fits the screen; the controls
    // are made in its font already.
    const QSettings* settings = zoomSettings();
    // rememberZoomIn() cannot have run on this window yet, so settings found here come from a
    // parent dialog.
    const std::optional<int> remembered = settings ? rememberedZoom(*settings, m_name) : std::nullopt;
    // The window is not visible yet, so frameMargins() gives the fixed allowance: an available
    // 1920 x 1080 leaves 1912 x 1046 for the content.
    m_zoom = remembered.value_or(
        fittingZoom(m_units, screen()->availableGeometry().size().shrunkBy(frameMargins(*this))));
    setFont(dialogFont(m_zoom));

    m_wheelGuard = new WheelGuard(this);
    m_content = new QWidget;
    // Radios join the current group until a control flagged as group start.
    QButtonGroup* radioGroup = nullptr;
    for (const ControlSpec& entry : dialogTemplate.controls) {
        // The flag counts on any kind of control, so a static text or a group box can end a radio
        // group too.
        if (entry.flags & ControlFlag::GroupStart)
            radioGroup = nullptr;
        QWidget* control = addControl(entry, customControls);
        auto* radio = qobject_cast<QRadioButton*>(control);
        // Other controls between two radios leave the current group open.
        if (!radio)
            continue;
        if (!radioGroup)
            radioGroup = new QButtonGroup(this);
        radioGroup->addButton(radio);
    }

    m_scrollArea = new QScrollArea;
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFocusPolicy(Qt::NoFocus); // Tab goes from control to control, as before
    m_scrollArea->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll left or right"));
    m_scrollArea->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll up or down"));
    // The scroll area takes ownership of m_content, which was created without a parent.
    m_scrollArea->setWidget(m_content);
    auto* layout = new QVBoxLayout(this);
    // Without margins the scroll area fills the client area, as the size computed in fittedSize()
    // assumes.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);

    addZoomAction(QStringLiteral("Zoom &In"), {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                  [this] { return zoomedIn(m_zoom); });
    addZoomAction(QStringLiteral("Zoom &Out"), {QKeySequence::ZoomOut}, [this] { return zoomedOut(m_zoom); });
    addZoomAction(QStringLiteral("&Fit to Window"), {}, [this] { return zoomToFit(m_units, size()); });
    addZoomAction(QStringLiteral("Actual &Size"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
                  [] { return kActualSize; });
    // Comes last because it needs m_content, the scroll area and the filled m_layout.
    layOut();
}

void TemplateDialog::addZoomAction(const QString& text, const QList<QKeySequence>& keys,
                                   const std::function<int()>& zoom)
{
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    // zoom() is evaluated when the action fires, so it sees the zoom and window size of that
    // moment rather than those at construction.
    connect(action, &QAction::triggered, this, [this, zoom] { setZoom(zoom()); });
    addAction(action); // its shortcuts work wherever the window is active
    m_zoomActions.push_back(action);
}

void TemplateDialog::setContentSize(const QSize& dialogUnits)
{
    m_units = dialogUnits;
    m_content->setFixedSize(dialogUnitsToPixels(m_units, m_zoom));
    fitToContent();
}

void TemplateDialog::setControlRect(int id, const QRect& dialogUnits)
{
    // The stored entry is changed along with the widget, or the next layOut() would put the
    // control back. The loop does not stop at a match, so id -1 moves every unnamed control.
    for (auto& [control, entry] : m_layout) {
        if (entry.id != id)
            continue;
        entry.x = dialogUnits.x();
        entry.y = dialogUnits.y();
        entry.w = dialogUnits.width();
        entry.h = dialogUnits.height();
        control->setGeometry(controlGeometry(entry, *control, m_zoom));
    }
}

void TemplateDialog::setControlFont(int id, const QFont& font)
{
    if (QWidget* control = widget(id)) {
        // The font is kept at its 100 % size and zoomed from there: 10 pt gives 15 pt at 150 %,
        // then 20 pt at 200 %, not 30.
        m_ownFonts.insert(control, font);
        control->setFont(zoomedFont(font, m_zoom));
    }
}

void TemplateDialog::setZoom(int zoom)
{
    zoom = boundedZoom(zoom);
    if (zoom != m_zoom) {
        m_zoom = zoom;
        layOut();
        // A window that grew past its screen's edge comes back whole.
        if (isVisible())
            move(movedInto(frameGeometry(), screen()->availableGeometry()).topLeft());
    }
    // Stored even when the zoom did not change, so a zoom that was merely fitted to the screen
    // becomes a remembered one once the user picks it.
    if (QSettings* settings = zoomSettings())
        rememberZoom(*settings, m_name, m_zoom);
}

void TemplateDialog::rememberZoomIn(QSettings* settings)
{
    m_settings = settings;
    // Only the settings passed in are read here, not those of a parent. Without a remembered zoom
    // the current one stays, and nothing is written.
    const std::optional<int> remembered = settings ? rememberedZoom(*settings, m_name) : std::nullopt;
    if (remembered && *remembered != m_zoom) {
        m_zoom = *remembered;
        layOut();
    }
}

QSettings* TemplateDialog::zoomSettings() const
{
    // The nearest window in the parent chain that has settings wins, this one first. Child dialogs
    // can thus share their parent's settings, each under its own m_name; parents of other types
    // are passed over.
    for (const QWidget* window = this; window; window = window->parentWidget()) {
        const auto* dialog = qobject_cast<const TemplateDialog*>(window);
        if (dialog && dialog->m_settings)
            return dialog->m_settings;
    }
    return nullptr;
}

// Fonts first: a drop-down list's height follows its font.
void TemplateDialog::layOut()
{
    setFont(dialogFont(m_zoom));
    // Controls with a font of their own do not follow the dialog's font, so each is zoomed
    // separately.
    for (const auto& [control, font] : m_ownFonts.asKeyValueRange())
        control->setFont(zoomedFont(font, m_zoom));
    m_content->setFixedSize(dialogUnitsToPixels(m_units, m_zoom));
    for (const auto& [control, entry] : m_layout) {
        // Zoomable is not a QObject type, so qobject_cast cannot find it; controls that do not
        // implement it just get their geometry.
        if (auto* zoomable = dynamic_cast<Zoomable*>(control))
            zoomable->setZoom(m_zoom);
        control->setGeometry(controlGeometry(entry, *control, m_zoom));
    }
    // Reads the size of m_content, so it must follow setFixedSize() above.
    fitToContent();
}

void TemplateDialog::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    for (QAction* action : actions()) {
        // The zoom actions are also in actions(), because addZoomAction() registers them for their
        // shortcuts. They are left out here and added once, as a group at the end.
        if (std::find(m_zoomActions.begin(), m_zoomActions.end(), action) == m_zoomActions.end())
            menu.addAction(action);
    }
    addZoomActions(menu);
    menu.exec(event->globalPos());
}

void TemplateDialog::addZoomActions(QMenu& menu) const
{
    // A menu that starts with the zoom actions gets no separator.
    if (!menu.isEmpty())
        menu.addSeparator();
    for (QAction* action : m_zoomActions)
        menu.addAction(action);
}

// Room for the content and the bars it may need, and no more.
void TemplateDialog::fitToContent()
{
    const int bar = scrollBarExtent();
    // The maximum is set before the resize, which is held to it: a window growing with its zoom
    // would otherwise stop at the old limit.
    setMaximumSize(contentSize() + QSize(bar, bar));
    resize(fittedSize(screen()->availableGeometry().size().shrunkBy(frameMargins(*this))));
}

QSize TemplateDialog::contentSize() const
{
    return m_content->size();
}

QSize TemplateDialog::fittedSize(const QSize& room) const
{
    // With 16-pixel bars, content of 400 x 300 in a room of 380 x 500 gives 380 x 316: the width
    // is clipped, and the height gains the horizontal bar.
    return fitClientSize(contentSize(), room, scrollBarExtent());
}

int TemplateDialog::scrollBarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollArea);
}

// Takes the outer frame and works inwards: a hidden window given 500 x 400 at (10, 10) gets a room
// of 492 x 366 at (14, 40). Content smaller than the room leaves the window at its top left
// corner.
void TemplateDialog::placeIn(const QRect& frame)
{
    const QMargins margins = frameMargins(*this);
    const QRect room = frame.marginsRemoved(margins);
    setGeometry(QRect(room.topLeft(), fittedSize(room.size())));
}

QWidget* TemplateDialog::addControl(const ControlSpec& entry, const CustomControlFactory& customControls)
{
    QWidget* control = nullptr;
    if (entry.kind == ControlKind::Custom && customControls)
        control = customControls(entry, m_content);
    // Also the fallback for a Custom entry when there is no factory or it returns null.
    if (!control)
        control = createControl(entry, m_content);

    // m_layout holds its own copy of the entry, which setControlRect() may change later.
    m_layout.emplace_back(control, entry); // placed by layOut()
    control->setEnabled(!(entry.flags & ControlFlag::Disabled));
    if (entry.flags & ControlFlag::Hidden)
        control->hide();
    applyAccessibleLabel(*control, accessibleLabel(entry));

    // Controls with id -1 are laid out but not registered, so widget() cannot find them.
    if (entry.id != -1) {
        // Checked only in builds with assertions; elsewhere a second control with the same id
        // replaces the first in m_controls.
        Q_ASSERT_X(!m_controls.contains(entry.id), "TemplateDialog", "duplicate control id");
        m_controls.insert(entry.id, control);
    }
    connectControl(control, entry.id);
    return control;
}

// Push buttons, check boxes and radios all arrive through QAbstractButton. clicked() and
// activated() report the user's actions, so setting a state or an index from code does not call
// the handlers.
void TemplateDialog::connectControl(QWidget* control, int id)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        connect(button, &QAbstractButton::clicked, this, [this, id] { onCommand(id); });
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        connect(list, &QComboBox::activated, this, [this, id](int index) { onListActivated(id, index); });
        m_wheelGuard->guard(*list);
    } else if (auto* trackbar = qobject_cast<Trackbar*>(control)) {
        connect(trackbar, &Trackbar::released, this, [this, id] { onTrackbarReleased(id); });
        m_wheelGuard->guard(*trackbar);
    }
}

QWidget* TemplateDialog::widget(int id) const
{
    return m_controls.value(id, nullptr);
}

void TemplateDialog::setAccessibleLabel(int id, const QString& label)
{
    if (QWidget* target = widget(id))
        applyAccessibleLabel(*target, label);
}

// An exclusive group refuses to uncheck its checked radio, so exclusivity is lifted for that
// moment. Restoring it checks nothing, which leaves the group with no choice made. Checking a
// radio needs no such step, as the group unchecks the other one.
void TemplateDialog::setRadioChecked(int id, bool checked)
{
    auto* radio = control<QRadioButton>(id);
    if (!radio)
        return;
    QButtonGroup* group = radio->group();
    const bool liftExclusivity = !checked && group && group->exclusive();
    if (liftExclusivity)
        group->setExclusive(false);
    radio->setChecked(checked);
    if (liftExclusivity)
        group->setExclusive(true);
}

void TemplateDialog::postCommand(int id)
{
    // Queued, so the command runs from the event loop after the caller has returned, and is
    // dropped if the window is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, id] { onCommand(id); }, Qt::QueuedConnection);
}

// Ids other than OK and Cancel are ignored here.
void TemplateDialog::onCommand(int id)
{
    if (id == kCommandOk)
        accept();
    else if (id == kCommandCancel)
        reject();
}

void TemplateDialog::onListActivated(int, int) {}

void TemplateDialog::onTrackbarReleased(int) {}

} // namespace pelmora
