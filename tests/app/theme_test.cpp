// SPDX-License-Identifier: MIT
#include "app/pelmora_dlg.h"
#include "res/resource_paths.h"
#include "rx/rx_ctrl_dlg.h"
#include "session_fixture.h"
#include "tx/tx_ctrl_dlg.h"
#include "ui/contrast.h"
#include "ui/dark_picture.h"
#include "ui/scripted_prompter.h"
#include "ui/svg_picture.h"
#include "ui/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QStyle>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace pelmora::test {
namespace {

using emu::BoardKind;

// Lowest contrast ratio the tests accept between a text and what lies under it.
constexpr double kReadable = 4.5;

// The colour that covers most of `area`: what a text there is drawn on.
QColor mostOf(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    // Clipping keeps pixel() inside the image. An area wholly outside leaves nothing to count, and
    // the result is then black.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int mostCount = 0;
    // A text area of 100 pixels with 70 of fill and 30 of lines gives the fill, so thin lines
    // under a caption do not decide. With equal counts the winner depends on the hash's order.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    return QColor::fromRgb(most);
}

// Both boards, the windows' places and the theme kept in a settings file of the test's own.
class Themes : public ::testing::Test {
protected:
    ~Themes() override
    {
        // The dialog goes while everything it uses is still there. The application's style and
        // palette outlive a test, so they are set back for the next.
        dlg.reset();
        applyTheme(Theme::System);
    }

    void start(Theme theme = Theme::System)
    {
        // The old dialog was built on the old bench, so it must go before the bench is replaced
        // when start() is called twice.
        dlg.reset();
        bench = std::make_unique<VirtualBench>(simulate({BoardKind::Receiver, BoardKind::Transmitter}));
        CPelmoraDlg::Environment env{*bench->backend, bench->clock, prompter, bench->traces,
                                     bench->context().wireLog};
        env.pollPeriodMs = 24 * 3600 * 1000;
        env.settings = &settings;
        env.theme = theme;
        dlg = std::make_unique<CPelmoraDlg>(env);
        dlg->onInitDialog();
        dlg->show();
    }

    // Opens the main window's menu and picks `entry` from its Theme menu;
    // returns the theme entry checked when it opened.
    QString pickTheme(const QString& entry)
    {
        QString checked;
        // The menu keeps sendEvent() from returning until it closes, so the choice is queued
        // beforehand and made inside the menu's loop.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            QAction* picked = nullptr;
            for (QAction* action : menu->actions())
                if (action->text() == "T&heme")
                    for (QAction* theme : action->menu()->actions()) {
                        if (theme->isChecked())
                            checked = theme->text();
                        if (theme->text().remove('&') == entry)
                            picked = theme;
                    }
            // Closed before the check for a found entry, since a failed ASSERT returns from the
            // lambda and a menu left open would hold the test.
            menu->close();
            ASSERT_TRUE(picked) << entry.toStdString();
            picked->trigger();
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), dlg->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(dlg.get(), &event);
        QApplication::processEvents(); // the windows take the new palette as the loop runs
        return checked;
    }

    SvgPicture& picture(ChipType chip) { return *dlg->panel(chip)->findChild<SvgPicture*>(); }

    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: QSettings writes unsaved changes on
    // destruction, which needs the folder to exist.
    QSettings settings{dir.filePath("pelmora.conf"), QSettings::IniFormat};
    ScriptedPrompter prompter;
    std::unique_ptr<VirtualBench> bench;
    std::unique_ptr<CPelmoraDlg> dlg;
};

TEST_F(Themes, TheMenuSwitchesEveryWindowAtOnceAndTheChoiceIsRememberedForTheNextRun)
{
    const QString systemStyle = QApplication::style()->name();
    const QPalette systemPalette = QApplication::palette();
    start();
    // The first grab renders the diagrams into their cache; without it that rendering would be
    // counted as one the theme caused.
    for (const ChipType chip : {eCT_RX, eCT_TX})
        (void)dlg->panel(chip)->grab();
    const int rendered = picture(eCT_RX).renderCount();

    // pickTheme() returns the entry that was checked before the pick, so each call also confirms
    // the previous one. The texts come back with their "&".
    EXPECT_EQ(pickTheme("Dark"), "&System");
    EXPECT_TRUE(isDarkPalette(dlg->palette()));
    EXPECT_TRUE(isDarkPalette(dlg->panel(eCT_TX)->palette()));
    EXPECT_EQ(QApplication::style()->name(), "fusion");
    EXPECT_EQ(settings.value("appearance/theme").toString(), "dark");
    // The diagram is rendered again once, in its dark colours, and drawn from the cache after.
    for (int paint = 0; paint < 3; ++paint)
        (void)dlg->panel(eCT_RX)->grab();
    EXPECT_EQ(picture(eCT_RX).renderCount(), rendered + 1);

    EXPECT_EQ(pickTheme("Light"), "&Dark");
    EXPECT_FALSE(isDarkPalette(dlg->palette()));
    EXPECT_EQ(settings.value("appearance/theme").toString(), "light");

    EXPECT_EQ(pickTheme("System"), "&Light");
    EXPECT_EQ(QApplication::style()->name(), systemStyle);
    EXPECT_EQ(QApplication::palette(), systemPalette);
    EXPECT_EQ(settings.value("appearance/theme").toString(), "system");
}

TEST_F(Themes, TheCommandLineWinsForItsRunAndLeavesTheRememberedChoice)
{
    // The command line's theme comes first, then the remembered one, then System, which also
    // stands in where there are no settings or the stored word is unknown.
    rememberTheme(settings, Theme::Dark);
    EXPECT_EQ(startTheme(std::nullopt, &settings), Theme::Dark);
    EXPECT_EQ(startTheme(Theme::Light, &settings), Theme::Light);
    EXPECT_EQ(startTheme(std::nullopt, nullptr), Theme::System);
    settings.setValue("appearance/theme", "purple");
    EXPECT_EQ(startTheme(std::nullopt, &settings), Theme::System) << "a word of no theme";

    rememberTheme(settings, Theme::Dark);
    start(Theme::Light); // as --theme light gives it
    // Light is in effect already, but it comes from the command line and the settings say dark.
    // Picking it makes it the user's choice, so it has to be stored although the theme stays the
    // same.
    EXPECT_EQ(pickTheme("Light"), "&Light") << "the menu shows the theme in effect";
    dlg.reset();
    EXPECT_EQ(settings.value("appearance/theme").toString(), "light") << "chosen from the menu";
    rememberTheme(settings, Theme::Dark);
    // The same start without a pick: closing the window must not store the theme it ran with.
    start(Theme::Light);
    dlg->close();
    dlg.reset();
    EXPECT_EQ(settings.value("appearance/theme").toString(), "dark") << "only given on the command line";
}

TEST_F(Themes, EveryWordOfTheOptionNamesItsTheme)
{
    for (const Theme theme : kThemes)
        EXPECT_EQ(themeFromWord(themeWord(theme)), theme);
    EXPECT_EQ(themeFromWord("Dark"), std::nullopt);
    EXPECT_EQ(themeFromWord(""), std::nullopt);
}

class ThemeContrast : public ::testing::TestWithParam<Theme> {
protected:
    // Runs before the test body, so the dialog there is built under the theme and not switched to
    // it.
    ThemeContrast() { applyTheme(GetParam()); }
    ~ThemeContrast() override { applyTheme(Theme::System); }
};

// Every text a panel draws over its block diagram, in its own colour,
// against the diagram's colour under it as rendered.
TEST_P(ThemeContrast, TextOverTheBlockDiagramsIsReadable)
{
    ScriptedPrompter prompter;
    VirtualBench bench(simulate({BoardKind::Receiver, BoardKind::Transmitter}));
    CPelmoraDlg::Environment env{*bench.backend, bench.clock, prompter, bench.traces,
                                 bench.context().wireLog};
    env.pollPeriodMs = 24 * 3600 * 1000;
    CPelmoraDlg dlg(env);
    dlg.onInitDialog();
    for (const ChipType chip : {eCT_RX, eCT_TX}) {
        QWidget& content = *dlg.panel(chip)->findChild<QScrollArea*>()->widget();
        auto& picture = *content.findChild<SvgPicture*>();
        // Grabbing the picture alone leaves out the controls above it, so a text's own pixels are
        // not taken for its background.
        const QImage rendered = picture.grab().toImage();
        int texts = 0;
        for (QWidget* control : content.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const bool drawsText = qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control) ||
                                   qobject_cast<QRadioButton*>(control) || qobject_cast<QGroupBox*>(control);
            // A control counts as over the diagram when its centre is. isHidden() tells about the
            // control itself, while isVisible() would also need the dialog to be on screen.
            if (!drawsText || control->isHidden() ||
                !picture.geometry().contains(control->geometry().center()))
                continue;
            ++texts;
            const QColor text = control->palette().color(QPalette::Active, control->foregroundRole());
            // From content coordinates to the picture's own: with the picture at (10, 20), a label
            // at (110, 70) is looked up at (100, 50) in its image.
            const QColor under = mostOf(rendered, control->geometry().translated(-picture.pos()));
            EXPECT_GE(contrastRatio(text, under), kReadable)
                << control->accessibleName().toStdString() << ": " << text.name().toStdString() << " on "
                << under.name().toStdString();
        }
        // Guards against a loop that skipped its controls and so passed without checking a text.
        EXPECT_GT(texts, 30);
    }
}

// The diagrams' own captions against what the diagram draws under each.
TEST_P(ThemeContrast, TheBlockDiagramsOwnTextsAreReadable)
{
    // The dot stops at line breaks, so a caption must not contain one to be found; the lazy match
    // ends at the first closing tag and keeps neighbouring texts apart.
    static const QRegularExpression textElement(QStringLiteral("<text ([^>]*)>.*?</text>"));
    static const QRegularExpression fill(QStringLiteral(R"re(fill="(#[0-9a-fA-F]{3,6})")re"));
    for (const char* file : {res::kRxChainPicture, res::kTxChainPicture}) {
        QFile source(QString::fromLatin1(file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const bool dark = isDarkPalette(QApplication::palette());
        // The dark theme draws a recoloured diagram, so both the captions' colours and their
        // background are taken from the darkened source.
        const QByteArray bytes = dark ? darkenedSvg(source.readAll()) : source.readAll();
        QString document = QString::fromUtf8(bytes);
        // Each text numbered, so the renderer tells where it goes; the diagram without them under.
        std::vector<QColor> colours;
        QString numbered;
        qsizetype copied = 0;
        for (const QRegularExpressionMatch& text : textElement.globalMatch(document)) {
            numbered += QStringView(document).mid(copied, text.capturedStart() - copied);
            numbered += QStringLiteral("<text id=\"t%1\" ").arg(colours.size());
            // Skips the six characters of the element's opening, which the numbered start above
            // replaces. The number is the size of colours before the push below, so text t3 has
            // its colour at index 3.
            numbered += QStringView(document).mid(text.capturedStart() + 6, text.capturedLength() - 6);
            colours.push_back(QColor(fill.match(text.captured(1)).captured(1)));
            copied = text.capturedEnd();
        }
        numbered += QStringView(document).mid(copied);
        QString textless = document;
        textless.remove(textElement);

        QSvgRenderer withTexts(numbered.toUtf8());
        QSvgRenderer without(textless.toUtf8());
        // The captions' bounds come in document units and are scaled like the image: an area at
        // (3, 4) of 10 by 8 is looked up at (6, 8) of 20 by 16.
        constexpr int kScale = 2;
        QImage under(without.defaultSize() * kScale, QImage::Format_RGB32);
        QPainter painter(&under);
        without.render(&painter);
        painter.end();
        ASSERT_GT(colours.size(), 10u) << file;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const QString id = QStringLiteral("t%1").arg(i);
            const QRect area = withTexts.boundsOnElement(id).toAlignedRect();
            const QColor background = mostOf(under, QRect(area.topLeft() * kScale, area.size() * kScale));
            EXPECT_GE(contrastRatio(colours[i], background), kReadable)
                << file << " text " << i << ": " << colours[i].name().toStdString() << " on "
                << background.name().toStdString();
        }
    }
}

// Test names may hold letters, digits and underscores; the theme's word becomes the suffix, so a
// failure says which theme it was.
struct ThemeName {
    std::string operator()(const ::testing::TestParamInfo<Theme>& info) const
    {
        return themeWord(info.param);
    }
};

INSTANTIATE_TEST_SUITE_P(EachTheme, ThemeContrast, ::testing::ValuesIn(kThemes), ThemeName());

} // namespace
} // namespace pelmora::test
