// SPDX-License-Identifier: MIT
#include "ui/accessible_controls.h"
#include "ui/dark_picture.h"
#include "ui/elided_label.h"
#include "ui/icon_view.h"
#include "ui/screen_fit.h"
#include "ui/svg_picture.h"
#include "ui/template_dialog.h"
#include "ui/trackbar.h"
#include "ui/zoom_steps.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora {
namespace {

// Checks windows built from a template: layout, scrolling, zoom, accessibility, and the events
// controls send to their window. Most tests build a dialog from this one template, look controls
// up by id and compare rectangles after conversion from dialog units. User input, assistive
// actions and posted commands all end in the handlers that RecordingDialog overrides, so one list
// of events shows what arrived and in which order. Where an event is queued or a nested loop runs,
// the test must process events or arm a timer first.
const DialogTemplate kTemplate{
    .id = 100,
    .caption = "Test window",
    .width = 200,
    .height = 120,
    .minimizeBox = true,
    .controls =
        {
            {1, ControlKind::DefaultPushButton, "&Apply", 10, 10, 50, 14},
            {16, ControlKind::PushButton, "Hidden", 100, 10, 40, 14,
             ControlFlag::Hidden | ControlFlag::Disabled},
            {-1, ControlKind::StaticText, "Channel:", 10, 30, 40, 8, ControlFlag::AlignRight},
            {2, ControlKind::DropDownList, "", 55, 28, 60, 100, {}, 0, "Channel"},
            {3, ControlKind::Trackbar, "", 10, 50, 100, 15, {}, 0, "Gain"},
            {4, ControlKind::Trackbar, "", 170, 10, 15, 80, ControlFlag::Vertical, 0, "Level"},
            {5, ControlKind::CheckBox, "&Enable", 10, 70, 60, 10},
            {6, ControlKind::Edit, "", 80, 70, 40, 12, {}, 4, "Name"},
            {10, ControlKind::RadioButton, "A", 10, 85, 30, 10, ControlFlag::GroupStart},
            {11, ControlKind::RadioButton, "B", 45, 85, 30, 10},
            {12, ControlKind::RadioButton, "C", 10, 97, 30, 10, ControlFlag::GroupStart},
            {13, ControlKind::RadioButton, "D", 45, 97, 30, 10},
            {7, ControlKind::GroupBox, "Options", 5, 110, 60, 20},
            {8, ControlKind::VerticalProgressBar, "", 130, 50, 8, 60},
            {9, ControlKind::Picture, ":/pictures/test_picture.svg", 140, 110, 40, 20, {}, 0, "Diagram"},
            {14, ControlKind::Icon, ":/pictures/test_picture.svg", 170, 100, 20, 20},
            {15, ControlKind::Custom, "Lamp", 70, 110, 20, 10},
        },
};

// The overrides only write down the call, so a missing, repeated or unwanted event shows up as a
// difference in one list.
class RecordingDialog : public TemplateDialog {
public:
    using TemplateDialog::TemplateDialog;

    // All three handlers append here, which makes the order between different kinds of control
    // testable.
    std::vector<std::string> events;

protected:
    void onCommand(int id) override { events.push_back("command " + std::to_string(id)); }
    void onListActivated(int id, int index) override
    {
        events.push_back("list " + std::to_string(id) + " " + std::to_string(index));
    }
    void onTrackbarReleased(int id) override { events.push_back("trackbar " + std::to_string(id)); }
};

int scrollBarExtent(const QWidget& window)
{
    return window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

TEST(TemplateDialog, WindowTakesCaptionTemplateSizeFontAndTitleBarButtons)
{
    const TemplateDialog dialog(kTemplate);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Test window"));
    EXPECT_EQ(dialog.contentSize(), QSize(300, 195));
    EXPECT_EQ(dialog.size(), QSize(300, 195)); // the screen has room for it
    const int bar = scrollBarExtent(dialog);
    // The window may grow past its content by one scroll bar each way, so that a bar on one side
    // need not cover content on the other.
    EXPECT_EQ(dialog.maximumSize(), QSize(300 + bar, 195 + bar));
    EXPECT_EQ(dialog.font().family(), QStringLiteral("DejaVu Sans Condensed"));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);

    // The shared template leaves closeBox unset, and the first dialog has the button, so it is on
    // by default and must be switched off here.
    DialogTemplate noBoxes = kTemplate;
    noBoxes.minimizeBox = false;
    noBoxes.closeBox = false;
    const TemplateDialog plain(noBoxes);
    EXPECT_FALSE(plain.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(plain.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(TemplateDialog, ControlsSitAtTheirRectanglesWithTheirTypes)
{
    const TemplateDialog dialog(kTemplate);
    struct Case {
        int id;
        const QMetaObject* type;
        QRect geometry;
    };
    // Edges are rounded down as in the unit conversion. The group box runs from 5 to 65 units
    // across, 7.5 to 97.5 pixels, which gives x 7 and width 97 - 7 = 90.
    const Case cases[] = {
        {1, &QPushButton::staticMetaObject, {15, 16, 75, 23}},
        {3, &Trackbar::staticMetaObject, {15, 81, 150, 24}},
        {4, &Trackbar::staticMetaObject, {255, 16, 22, 130}},
        {5, &QCheckBox::staticMetaObject, {15, 113, 90, 17}},
        {6, &QLineEdit::staticMetaObject, {120, 113, 60, 20}},
        {10, &QRadioButton::staticMetaObject, {15, 138, 45, 16}},
        {11, &QRadioButton::staticMetaObject, {67, 138, 45, 16}},
        {7, &QGroupBox::staticMetaObject, {7, 178, 90, 33}},
        {8, &QProgressBar::staticMetaObject, {195, 81, 12, 97}},
        {9, &SvgPicture::staticMetaObject, {210, 178, 60, 33}},
        {14, &IconView::staticMetaObject, {255, 162, 32, 32}}, // natural icon size
        {15, &QWidget::staticMetaObject, {105, 178, 30, 17}},  // stand-in without a factory
    };
    for (const Case& c : cases) {
        const QWidget* control = dialog.widget(c.id);
        ASSERT_NE(control, nullptr) << c.id;
        // Comparing meta-objects asks for the exact class; a subclass with its own meta-object
        // would fail, where a cast would let it through.
        EXPECT_EQ(control->metaObject(), c.type) << c.id;
        EXPECT_EQ(control->geometry(), c.geometry) << c.id;
    }

    // The template height of a list is its open extent, not the closed box.
    const QRect list = dialog.widget(2)->geometry();
    EXPECT_EQ(list.topLeft(), QPoint(82, 45));
    EXPECT_EQ(list.width(), 90);
    // The template asks for 100 units, about 162 pixels, so a height below 40 shows that this was
    // not taken as the closed height.
    EXPECT_LT(list.height(), 40);
}

TEST(TemplateDialog, AWindowSmallerThanItsContentScrollsToEveryControl)
{
    TemplateDialog dialog(kTemplate);
    // placeIn keeps the frame allowance free, so growing the area by it leaves exactly 250 by 150
    // for the window itself.
    dialog.placeIn(QRect(QPoint(0, 0), QSize(250, 150).grownBy(kFrameAllowance)));
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(250, 150));
    auto* scrollArea = dialog.findChild<QScrollArea*>();
    ASSERT_NE(scrollArea, nullptr);
    QApplication::processEvents(); // the scroll area lays out its bars
    EXPECT_TRUE(scrollArea->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scrollArea->verticalScrollBar()->isVisible());

    const QRect viewport = scrollArea->viewport()->rect();
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
        QWidget* control = dialog.widget(id);
        scrollArea->ensureWidgetVisible(control, 0, 0);
        // Of the controls the template lets stick out, the part inside.
        const QWidget* content = scrollArea->widget();
        // The control's rectangle is relative to the content, and the content's position carries
        // the scroll offset, so the shift yields viewport coordinates. The group box reaches down
        // to 211 in a content 195 high, so only its upper 17 pixels can be shown.
        const QRect shown = control->geometry().intersected(content->rect()).translated(content->pos());
        EXPECT_TRUE(viewport.contains(shown)) << id;
        // The layout inside stays the template's.
        EXPECT_EQ(control->parentWidget()->size(), QSize(300, 195)) << id;
    }
}

TEST(TemplateDialog, AWindowWithRoomShowsNoScrollBars)
{
    TemplateDialog dialog(kTemplate);
    // The area exceeds the content both ways, so the window takes its full 300 by 195 and is moved
    // in only by the left and top allowance.
    dialog.placeIn(QRect(10, 20, 800, 600));
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.geometry(),
              QRect(QPoint(10, 20) + QPoint(kFrameAllowance.left(), kFrameAllowance.top()), QSize(300, 195)));
    auto* scrollArea = dialog.findChild<QScrollArea*>();
    EXPECT_FALSE(scrollArea->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scrollArea->verticalScrollBar()->isVisible());
}

// One notch of the wheel, turned towards the user, over the middle of `target`.
void turnWheel(QWidget& target)
{
    const QPointF at = QRectF(target.rect()).center();
    // Qt counts a notch as 120, and a negative value means towards the user, which scrolls down.
    QWheelEvent wheel(at, target.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &wheel);
}

TEST(TemplateDialog, TheWheelScrollsThePageUnlessAListOrTrackbarHasFocus)
{
    RecordingDialog dialog(kTemplate);
    dialog.placeIn(QRect(QPoint(0, 0), QSize(250, 150).grownBy(kFrameAllowance)));
    dialog.show();
    // Keyboard focus takes effect only in the active window, and this test turns on who has the
    // focus.
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    auto* list = dialog.control<QComboBox>(2);
    list->addItems({"one", "two", "three"});
    list->setCurrentIndex(0);
    auto* trackbar = dialog.control<Trackbar>(3);
    // The value sits in mid-range so that a wheel step in either direction would be noticed.
    trackbar->setRange(0, 10);
    trackbar->setValue(5);
    // Focus is parked on the button, so that neither the list nor the trackbar has it for the
    // first turns.
    dialog.control<QPushButton>(1)->setFocus();
    const QScrollBar* page = dialog.findChild<QScrollArea*>()->verticalScrollBar();

    turnWheel(*list);
    turnWheel(*trackbar);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(trackbar->value(), 5);
    EXPECT_GT(page->value(), 0);
    EXPECT_TRUE(dialog.events.empty());

    // With the focus the list takes the wheel itself, moves from 0 to 1 and reports it as a choice
    // by the user.
    list->setFocus();
    turnWheel(*list);
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"list 2 1"}));
}

// The picture turns dark with the palette, so text over it keeps the
// palette's colours as text beside it does.
TEST(TemplateDialog, TextOverAPictureFollowsADarkPaletteAsThePictureDoes)
{
    // The palette belongs to the whole application, so it is kept here and put back at the end;
    // later tests would otherwise run in dark colours.
    const QPalette desktop = QApplication::palette();
    QPalette dark = desktop;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    QApplication::setPalette(dark);

    const DialogTemplate overPicture{
        .id = 101,
        .caption = "Diagram",
        .width = 200,
        .height = 100,
        .controls =
            {
                {9, ControlKind::Picture, ":/pictures/test_picture.svg", 0, 0, 120, 100},
                {1, ControlKind::StaticText, "On the picture", 10, 10, 60, 8},
                {2, ControlKind::CheckBox, "Checked on it", 10, 30, 60, 10},
                {3, ControlKind::RadioButton, "Radio on it", 10, 50, 60, 10},
                {4, ControlKind::GroupBox, "Box on it", 70, 10, 40, 40},
                {5, ControlKind::StaticText, "Beside it", 130, 10, 60, 8},
                {6, ControlKind::CheckBox, "Checked beside it", 130, 30, 60, 10},
            },
    };
    const TemplateDialog dialog(overPicture);
    // Controls 5 and 6 lie beside the picture and the others over it, and both groups must show
    // the same palette colours.
    for (int id : {1, 2, 3, 4, 5, 6}) {
        const QPalette& palette = dialog.widget(id)->palette();
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::WindowText), dark.color(QPalette::WindowText))
            << id;
        EXPECT_EQ(palette.color(QPalette::Base), dark.color(QPalette::Base)) << id;
    }
    QWidget& picture = *dialog.widget(9);
    const QImage shown = picture.grab().toImage();
    // A plain renderer supplies the light colours at the same size, and the picture must show the
    // dark counterpart of the pixel at its centre.
    QSvgRenderer light(QStringLiteral(":/pictures/test_picture.svg"));
    QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    light.render(&painter);
    painter.end();
    const QPoint centre(shown.width() / 2, shown.height() / 2);
    EXPECT_EQ(shown.pixelColor(centre), darkCounterpart(expected.pixelColor(centre)));

    QApplication::setPalette(desktop);
}

TEST(TemplateDialog, ControlsCarryTheirOptions)
{
    const TemplateDialog dialog(kTemplate);
    EXPECT_TRUE(dialog.control<QPushButton>(1)->isDefault());
    // isHidden tells that the control itself was hidden; isVisible would be false for all controls
    // here, since the dialog is never shown.
    EXPECT_TRUE(dialog.widget(16)->isHidden());
    EXPECT_FALSE(dialog.widget(16)->isEnabled());
    EXPECT_EQ(dialog.control<Trackbar>(3)->orientation(), Qt::Horizontal);
    EXPECT_EQ(dialog.control<Trackbar>(4)->orientation(), Qt::Vertical);
    EXPECT_EQ(dialog.control<QProgressBar>(8)->orientation(), Qt::Vertical);
    // The 4 after the edit field's flags in the template becomes its length limit.
    EXPECT_EQ(dialog.control<QLineEdit>(6)->maxLength(), 4);
    EXPECT_TRUE(dialog.control<QSvgWidget>(9)->renderer()->isValid());

    // The static text has the id -1, which the lookup does not answer, so it is found by its
    // class.
    const auto* label = dialog.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Channel:"));
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);
}

TEST(TemplateDialog, EveryControlIsNamedForAccessibility)
{
    TemplateDialog dialog(kTemplate);
    struct Case {
        int id;
        QString name;
        QString description;
    };
    // The name is the control's text without its '&', or the template's separate label where the
    // text is empty. The list and the trackbars carry that label as their description as well, and
    // the icon has neither text nor label.
    const Case cases[] = {
        {1, "Apply", ""},  {2, "Channel", "Channel"}, {3, "Gain", "Gain"}, {4, "Level", "Level"},
        {5, "Enable", ""}, {6, "Name", ""},           {7, "Options", ""},  {9, "Diagram", ""},
        {14, "", ""},      {15, "Lamp", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dialog.widget(c.id)->accessibleName(), c.name) << c.id;
        EXPECT_EQ(dialog.widget(c.id)->accessibleDescription(), c.description) << c.id;
    }
    // A static text is read by its text.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog.findChild<QLabel*>())->text(QAccessible::Name),
              QStringLiteral("Channel:"));

    // A new label replaces the name and, for the list, the description too. The progress bar has
    // no label in the template and gets its first one here.
    dialog.setAccessibleLabel(2, "Band");
    dialog.setAccessibleLabel(8, "Signal");
    EXPECT_EQ(dialog.widget(2)->accessibleName(), QStringLiteral("Band"));
    EXPECT_EQ(dialog.widget(2)->accessibleDescription(), QStringLiteral("Band"));
    EXPECT_EQ(dialog.widget(8)->accessibleName(), QStringLiteral("Signal"));
}

// A one-line text is cut to its width where it is painted, never where it is read.
TEST(TemplateDialog, AnEndEllipsisTextIsPaintedOnOneLineAndReadWhole)
{
    const DialogTemplate oneLine{
        .id = 101,
        .caption = "One line",
        .width = 60,
        .height = 20,
        .controls = {{1, ControlKind::StaticText, "", 5, 5, 50, 10, ControlFlag::EndEllipsis, 0, "Status"}}};
    // The line is 50 units wide, which is 75 pixels to fit the text into.
    TemplateDialog dialog(oneLine);
    auto* line = dialog.control<ElidedLabel>(1);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->wordWrap());
    const QChar ellipsis(0x2026);
    // Where the text is cut no exact line is given, because the place of the cut depends on the
    // font's metrics.
    const struct {
        QString text;
        QString line; // the text on one line
        bool cut;
    } cases[] = {
        {"Short", "Short", false},
        {"Two\nlines", "Two lines", false},
        {"A text much longer than the <fifty> dialog units the line has", "", true},
    };
    for (const auto& c : cases) {
        line->setText(c.text);
        const QString shown = line->shownText();
        if (c.cut) {
            EXPECT_TRUE(shown.endsWith(ellipsis)) << shown.toStdString();
            // Without the ellipsis the rest must be an unaltered beginning of the text, so the
            // angle brackets are not taken for markup.
            EXPECT_TRUE(c.text.startsWith(shown.chopped(1))) << shown.toStdString();
        } else {
            EXPECT_EQ(shown, c.line);
        }
        EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), line->contentsRect().width());
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(line);
        // The reader gets the text as it was set, line break included, with the template's label
        // as description.
        EXPECT_EQ(node->text(QAccessible::Name), c.text);
        EXPECT_EQ(node->text(QAccessible::Description), "Status");
    }
}

// Assistive technology's Press and Toggle reach onCommand as a click does,
// and change the control as a click changes it; a value it gives a trackbar
// is a whole gesture.
TEST(TemplateDialog, AssistiveActionsReachTheHandlersOfAClick)
{
    RecordingDialog dialog(kTemplate);
    const auto act = [&dialog](int id, const QString& action) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(dialog.widget(id));
        // An action has to be offered by name as well as work, since a reader lists the names
        // before it picks one.
        EXPECT_TRUE(accessible->actionInterface()->actionNames().contains(action)) << id;
        accessible->actionInterface()->doAction(action);
    };
    act(5, QAccessibleActionInterface::toggleAction());
    act(11, QAccessibleActionInterface::toggleAction());
    act(11, QAccessibleActionInterface::pressAction()); // already checked: a click all the same
    act(1, QAccessibleActionInterface::pressAction());
    // Setting a value this way counts as moving and releasing the trackbar, so it ends in one
    // release event.
    QAccessible::queryAccessibleInterface(dialog.widget(3))->valueInterface()->setCurrentValue(7);
    EXPECT_TRUE(dialog.events.empty()) << "they run once the reader has its answer";
    QApplication::processEvents();
    // Control 11 appears twice: the toggle checks it, and the press counts as a click though it
    // changes nothing.
    EXPECT_EQ(dialog.events,
              (std::vector<std::string>{"command 5", "command 11", "command 11", "command 1", "trackbar 3"}));
    EXPECT_TRUE(dialog.control<QCheckBox>(5)->isChecked());
    EXPECT_TRUE(dialog.control<QRadioButton>(11)->isChecked());
    EXPECT_EQ(dialog.control<Trackbar>(3)->value(), 7);

    const QAccessible::State state = QAccessible::queryAccessibleInterface(dialog.widget(5))->state();
    EXPECT_TRUE(state.checkable && state.checked);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog.widget(10))->role(), QAccessible::RadioButton);

    // A disabled button is not the user's to press, by any input.
    dialog.events.clear();
    // The action is also tried without being offered, so leaving it out of the list is not enough:
    // doing it must have no effect either.
    QAccessibleActionInterface* hidden =
        QAccessible::queryAccessibleInterface(dialog.widget(16))->actionInterface();
    EXPECT_FALSE(hidden->actionNames().contains(QAccessibleActionInterface::pressAction()));
    hidden->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_TRUE(dialog.events.empty());
}

// The reader's Press answers before the click runs, so a handler's modal
// window never holds it; the window opens from the event loop right after.
TEST(TemplateDialog, AssistivePressAnswersBeforeAModalWindowOpens)
{
    // This has to come before the first query, because Qt keeps the accessible interface it once
    // made for an object.
    installAccessibleControls();
    QPushButton button(QStringLiteral("About"));
    QDialog about;
    bool modalShown = false;
    // exec blocks, so the timer that closes the window must be set before it and fires in the
    // nested loop.
    QObject::connect(&button, &QPushButton::clicked, &about, [&about, &modalShown] {
        // Closes the window from inside its own loop, once it is up.
        QTimer::singleShot(0, &about, [&about, &modalShown] {
            modalShown = QApplication::activeModalWidget() == &about;
            about.reject();
        });
        about.exec();
    });

    // If the click ran inside this call, the modal window would open and close before it returned,
    // and modalShown would already be true below.
    QAccessible::queryAccessibleInterface(&button)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(modalShown);
    // This round runs the click, the window's own loop and the closing timer, and returns once the
    // window is gone.
    QApplication::processEvents();
    EXPECT_TRUE(modalShown);
    EXPECT_FALSE(about.isVisible());
}

TEST(TemplateDialog, ControlLookupChecksIdAndType)
{
    const TemplateDialog dialog(kTemplate);
    EXPECT_NE(dialog.control<QPushButton>(1), nullptr);
    EXPECT_NE(dialog.control<QAbstractButton>(5), nullptr);
    // The id exists but the control is a button, so a request for a list gives null, just as an
    // unknown id does.
    EXPECT_EQ(dialog.control<QComboBox>(1), nullptr);
    EXPECT_EQ(dialog.control<QWidget>(999), nullptr);
    // The template has a control with -1, yet that id marks a control that cannot be looked up.
    EXPECT_EQ(dialog.widget(-1), nullptr);
}

TEST(TemplateDialog, CustomControlsComeFromTheFactory)
{
    QFrame* built = nullptr;
    // The factory is called for the custom entry and for no other kind; the checks on the id would
    // fail otherwise.
    const TemplateDialog dialog(kTemplate, nullptr, [&built](const ControlSpec& entry, QWidget* parent) {
        EXPECT_EQ(entry.id, 15);
        built = new QFrame(parent);
        return built;
    });
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(dialog.control<QFrame>(15), built);
    // The factory set neither position nor name, so the dialog applied both from the entry after
    // the control was built.
    EXPECT_EQ(built->geometry(), QRect(105, 178, 30, 17));
    EXPECT_EQ(built->accessibleName(), QStringLiteral("Lamp"));
}

TEST(TemplateDialog, RadioGroupsAreExclusiveEachOnItsOwn)
{
    RecordingDialog dialog(kTemplate);
    const auto checked = [&dialog] {
        std::vector<int> ids;
        for (int id : {10, 11, 12, 13}) {
            if (dialog.control<QRadioButton>(id)->isChecked())
                ids.push_back(id);
        }
        return ids;
    };

    // A group begins at an entry marked GroupStart and runs up to the next such entry, which makes
    // 10 and 11 one group and 12 and 13 another. Clicking 13 therefore leaves 10 checked, and
    // clicking 11 clears 10 alone.
    dialog.control<QRadioButton>(10)->click();
    dialog.control<QRadioButton>(13)->click();
    EXPECT_EQ(checked(), (std::vector<int>{10, 13}));
    dialog.control<QRadioButton>(11)->click();
    EXPECT_EQ(checked(), (std::vector<int>{11, 13}));
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"command 10", "command 13", "command 11"}));

    // Qt does not let the checked button of an exclusive group be unchecked directly, so the
    // dialog's own method is needed to leave a group with none checked.
    dialog.setRadioChecked(11, false);
    EXPECT_EQ(checked(), (std::vector<int>{13}));
    // Checking 12 from code still clears 13, so the group stays exclusive.
    dialog.setRadioChecked(12, true);
    EXPECT_EQ(checked(), (std::vector<int>{12}));
    EXPECT_EQ(dialog.events.size(), 3u); // setting from code runs no handler
}

TEST(TemplateDialog, ButtonsAndEnterReachOnCommand)
{
    RecordingDialog dialog(kTemplate);
    dialog.show();
    dialog.control<QCheckBox>(5)->click();
    // Only the click is reported; the change from code goes unnoticed by the handler.
    dialog.control<QCheckBox>(5)->setChecked(false);
    // Enter goes to the window and presses the default button, which has the id 1.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"command 5", "command 1"}));
}

TEST(TemplateDialog, ListsReportUserPicksOnly)
{
    RecordingDialog dialog(kTemplate);
    auto* list = dialog.control<QComboBox>(2);
    list->addItems({"one", "two", "three"});
    // Filling, selecting and clearing all change the current index, and none of it may be
    // reported.
    list->setCurrentIndex(1);
    list->clear();
    list->addItems({"one", "two", "three"});
    EXPECT_TRUE(dialog.events.empty());

    // An empty list selects its first entry when entries are added, so Down moves from 0 to 1.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"list 2 1"}));
}

TEST(TemplateDialog, TrackbarReleaseReachesItsHandler)
{
    RecordingDialog dialog(kTemplate);
    dialog.show();
    auto* trackbar = dialog.control<Trackbar>(3);
    // A press and release without dragging still counts as one finished gesture.
    QTest::mouseClick(trackbar, Qt::LeftButton, {}, trackbar->rect().center());
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"trackbar 3"}));
}

TEST(TemplateDialog, PostedCommandsArriveThroughTheEventLoop)
{
    RecordingDialog dialog(kTemplate);
    // No control has this id: a posted command need not belong to one.
    dialog.postCommand(32839);
    EXPECT_TRUE(dialog.events.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"command 32839"}));
}

// The same layout at other base units: every control's rectangle, the fonts
// (a control's own too) and the icon; the picture is rendered again once for
// its new size and then drawn from that.
TEST(TemplateDialog, ZoomLaysTheTemplateOutAtScaledBaseUnitsFontsAndAll)
{
    TemplateDialog dialog(kTemplate);
    QFont large(QStringLiteral("DejaVu Sans"), 20);
    dialog.setControlFont(5, large);
    // The rectangle is given in dialog units at run time, and must be scaled from then on in place
    // of the template's.
    dialog.setControlRect(16, QRect(100, 30, 40, 14));
    auto& picture = *dialog.control<SvgPicture>(9);
    // Neighbouring values differ, so the picture gets a new size at each step and has to be
    // rendered again.
    for (const int zoom : {50, 80, 150, 200, kActualSize}) {
        dialog.setZoom(zoom);
        EXPECT_EQ(dialog.zoom(), zoom);
        EXPECT_EQ(dialog.contentSize(), dialogUnitsToPixels(QSize(200, 120), zoom)) << zoom;
        for (const ControlSpec& entry : kTemplate.controls) {
            // These two kinds do not take their height from the template, so their rectangles
            // cannot be compared with it.
            const bool ownHeight = entry.kind == ControlKind::DropDownList || entry.kind == ControlKind::Icon;
            if (!ownHeight && entry.id != -1 && entry.id != 16) {
                EXPECT_EQ(dialog.widget(entry.id)->geometry(), dialogUnitsToPixels(entry.rect(), zoom))
                    << zoom << " " << entry.id;
            }
        }
        EXPECT_EQ(dialog.widget(16)->geometry(), dialogUnitsToPixels(QRect(100, 30, 40, 14), zoom));
        EXPECT_EQ(dialog.widget(14)->size(), QSize(32, 32) * zoom / kActualSize);
        // The size is compared as a fraction and not in whole points: 8 points at 80 percent are
        // 6.4.
        EXPECT_DOUBLE_EQ(dialog.font().pointSizeF(), 8.0 * zoom / kActualSize);
        // The control's own font scales from its 20 points, 10 at half size and 30 at 150 percent,
        // and is not replaced by the dialog's font.
        EXPECT_DOUBLE_EQ(dialog.widget(5)->font().pointSizeF(), 20.0 * zoom / kActualSize);
        EXPECT_DOUBLE_EQ(dialog.widget(3)->font().pointSizeF(), 8.0 * zoom / kActualSize);
        const int renders = picture.renderCount();
        (void)picture.grab();
        (void)picture.grab();
        // The first grab renders for the new size, and the second draws from that.
        EXPECT_EQ(picture.renderCount(), renders + 1) << zoom;
    }
    // A zoom beyond the range is brought down to the largest one.
    dialog.setZoom(1000);
    EXPECT_EQ(dialog.zoom(), kLargestZoom);
}

// The texts of a context menu opened on the window, '&' left out.
QStringList contextMenuOf(TemplateDialog& dialog)
{
    QStringList offered;
    // The open menu holds up sendEvent below, so the timer that reads and closes it must be armed
    // first. It fires while the menu is up, and the list is complete when the call returns.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions())
            offered << (action->isSeparator() ? QStringLiteral("-") : action->text().remove('&'));
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), dialog.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&dialog, &event);
    return offered;
}

TEST(TemplateDialog, ContextMenuAndShortcutsZoomStepByStep)
{
    TemplateDialog dialog(kTemplate);
    dialog.show();
    EXPECT_EQ(contextMenuOf(dialog), QStringList({"Zoom In", "Zoom Out", "Fit to Window", "Actual Size"}));
    // The window's own actions come first, set off by a separator that is absent when there are
    // none.
    dialog.addAction(new QAction(QStringLiteral("Save Profile..."), &dialog));
    EXPECT_EQ(contextMenuOf(dialog),
              QStringList({"Save Profile...", "-", "Zoom In", "Zoom Out", "Fit to Window", "Actual Size"}));

    QApplication::setActiveWindow(&dialog);
    // Steps follow a fixed ladder, and each press continues from the zoom before it: 100, 110, 125
    // and back. '=' zooms in like '+', since the two share a key on many keyboards. The repeated
    // 50 shows that the ladder ends there.
    const struct {
        Qt::Key key;
        int zoom;
    } presses[] = {{Qt::Key_Plus, 110}, {Qt::Key_Equal, 125}, {Qt::Key_Minus, 110}, {Qt::Key_0, 100},
                   {Qt::Key_Minus, 90}, {Qt::Key_Minus, 80},  {Qt::Key_Minus, 75},  {Qt::Key_Minus, 67},
                   {Qt::Key_Minus, 50}, {Qt::Key_Minus, 50},  {Qt::Key_0, 100}};
    for (const auto& press : presses) {
        QTest::keyClick(&dialog, press.key, Qt::ControlModifier);
        EXPECT_EQ(dialog.zoom(), press.zoom) << QKeySequence(press.key).toString().toStdString();
    }
}

TEST(TemplateDialog, FitToWindowZoomsTheContentIntoTheWindowAsItIs)
{
    TemplateDialog dialog(kTemplate);
    dialog.placeIn(QRect(QPoint(0, 0), QSize(250, 150).grownBy(kFrameAllowance)));
    dialog.show();
    for (QAction* action : dialog.actions()) {
        // The text is compared with its '&' marker, as the action holds it unstripped.
        if (action->text() == QStringLiteral("&Fit to Window"))
            action->trigger();
    }
    // The height decides: 150 of 195 pixels is about 0.77, while 250 of 300 is about 0.83.
    EXPECT_EQ(dialog.zoom(), zoomToFit(QSize(200, 120), QSize(250, 150)));
    QApplication::processEvents();
    // The window then shrinks to the zoomed content, so no strip is left over on the side that had
    // room to spare.
    EXPECT_EQ(dialog.size(), dialog.contentSize());
    auto* scrollArea = dialog.findChild<QScrollArea*>();
    EXPECT_FALSE(scrollArea->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scrollArea->verticalScrollBar()->isVisible());
}

} // namespace
} // namespace pelmora
