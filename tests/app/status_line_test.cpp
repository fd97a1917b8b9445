// SPDX-License-Identifier: MIT
// Our own failures (the telemetry log, profile files, the remote port) on the
// main window's status line: never in a box that would hold the poll, the
// latest in one line, all of the last ones a click away.
#include "app/remote_port.h"
#include "app/status_messages_dlg.h"
#include "panel_bench.h"
#include "ui/elided_label.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace pelmora::test {
namespace {

namespace fs = std::filesystem;

// Public: the table's cases start the bench and cause their failures through it.
class StatusLineTest : public ::testing::Test {
public:
    // The profile dialogs remember their folder in settings of the test's own.
    StatusLineTest() : folder(fs::temp_directory_path() / ("pelmora-status-" + std::to_string(::getpid())))
    {
        fs::create_directories(folder);
        // setPath() counts for QSettings objects made after it, so it has to run before a bench
        // and its dialogs exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(folder.string()));
    }
    ~StatusLineTest() override { fs::remove_all(folder); }

    ElidedLabel& line() const { return *b->dlg->control<ElidedLabel>(CPelmoraDlg::kStatusLine); }
    void click(int id) const { b->dlg->control<QPushButton>(id)->click(); }
    // The details window, once it has been opened.
    StatusMessagesDlg* details() const { return b->dlg->findChild<StatusMessagesDlg*>(); }
    QStringList detailLines() const
    {
        // Rows in the window's own order, top to bottom. Valid once the details button has been
        // clicked, as details() is null before that.
        QStringList lines;
        auto* list = details()->control<QListWidget>(StatusMessagesDlg::kList);
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        return lines;
    }

    // Ticks the poll, 200 ms of the virtual clock apart; the boards whose
    // analog records were asked for, by device, per tick.
    std::vector<std::vector<int>> tick(int count)
    {
        // One inner vector per tick, so a tick without requests shows as an empty one. Three ticks
        // over both boards give {{0, 1}, {0, 1}, {0, 1}}. Wire events from before the call are
        // thrown away first.
        std::vector<std::vector<int>> polled;
        (void)b->bench->takeWire();
        for (int i = 0; i < count; ++i) {
            b->bench->clock.sleepMs(200);
            b->dlg->onTimer();
            polled.emplace_back();
            for (const WireEvent& e : b->bench->takeWire())
                if (e.mark == '>' && e.bytes.at(kRequestCode) == kCmdReadAD)
                    polled.back().push_back(e.device);
        }
        return polled;
    }

    const fs::path folder;
    std::unique_ptr<PanelBench> b;
    // Holds its port for the length of the test, so the remote port finds it occupied.
    QTcpServer taken;
    // Kept open so the first client goes on filling the single place while the second one asks for
    // it.
    std::vector<std::unique_ptr<QTcpSocket>> clients;
};

struct OwnFailure {
    const char* name;
    // Starts the bench and makes it fail; how the message begins.
    std::function<QString(StatusLineTest&)> cause;
};

// TEST_P takes its parameter from WithParamInterface; the bench and the helpers come from
// StatusLineTest, which the plain TEST_F tests share.
class OwnFailures : public StatusLineTest, public ::testing::WithParamInterface<OwnFailure> {};

TEST_P(OwnFailures, ShowOnTheStatusLineWhileThePollGoesOn)
{
    // Has to come first: it fills b, which everything after it uses. The returned text is just the
    // beginning of the message, as the rest can hold a system error.
    const QString expected = GetParam().cause(*this);
    EXPECT_TRUE(b->prompter.asked().empty()) << "no box holds the poll";
    EXPECT_TRUE(b->dlg->pollRunning());
    EXPECT_EQ(tick(3), (std::vector<std::vector<int>>(3, {0, 1}))) << "both boards, every tick";

    const ElidedLabel& shown = line();
    EXPECT_TRUE(shown.text().startsWith(expected)) << shown.text().toStdString();
    // Still one message after three ticks: a failure that lasts does not add a line per tick.
    EXPECT_EQ(b->dlg->statusLine().messages().size(), 1U);
    EXPECT_TRUE(shown.isVisibleTo(b->dlg.get()));
    EXPECT_LE(shown.geometry().bottom(), shown.parentWidget()->height()) << "the page grew by the line";
    // The label may draw its text cut to the width it has; the accessible name has to carry all of
    // it, for a screen reader.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&line());
    EXPECT_EQ(node->text(QAccessible::Name), shown.text()) << "read whole, however it is cut";
    EXPECT_EQ(node->text(QAccessible::Description), "Latest message");

    click(CPelmoraDlg::kStatusDetails);
    ASSERT_NE(details(), nullptr);
    EXPECT_TRUE(details()->isVisible());
    EXPECT_FALSE(details()->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(detailLines().size(), 1);
    // Each row is a time, two spaces and the message, so the end is compared here and the time is
    // left to the details test below.
    EXPECT_TRUE(detailLines()[0].endsWith("  " + shown.text())) << detailLines()[0].toStdString();
    EXPECT_EQ(tick(1), (std::vector<std::vector<int>>{{0, 1}})) << "the window open holds nothing";
}

remote::RemotePortSettings freePort()
{
    remote::RemotePortSettings settings;
    settings.listen.port = 0; // the system picks one
    return settings;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnFailures,
    ::testing::Values(
        OwnFailure{"TelemetryLogOnADevice",
                   [](StatusLineTest& bed) {
                       // /dev/full opens like an ordinary file and fails writes with "no space
                       // left", so the log can be opened and then breaks on writing.
                       bed.b = std::make_unique<PanelBench>(true, std::vector<emu::BoardFault>{},
                                                            std::nullopt, "/dev/full");
                       return QStringLiteral("Telemetry log /dev/full: ");
                   }},
        OwnFailure{"ProfileRefusedFromAPanelsMenu",
                   [](StatusLineTest& bed) {
                       bed.b = std::make_unique<PanelBench>();
                       std::ofstream(bed.folder / "tx.json") << R"({"board": "tx"})";
                       // The scripted path answers the file dialog, so it must be set before the
                       // action is triggered. The profile names the other board, which the
                       // receiver's panel refuses.
                       bed.b->files.script(QString::fromStdString((bed.folder / "tx.json").string()));
                       for (QAction* action : bed.b->rx().actions())
                           if (action->text() == QStringLiteral("Load Profile..."))
                               action->trigger();
                       return QStringLiteral("The profile was not loaded: ");
                   }},
        OwnFailure{"RemotePortTaken",
                   [](StatusLineTest& bed) {
                       // listen() without a port lets the system pick a free one; serverPort()
                       // then tells which, and the bench is given the same.
                       EXPECT_TRUE(bed.taken.listen(QHostAddress::LocalHost));
                       remote::RemotePortSettings settings = freePort();
                       settings.listen.port = bed.taken.serverPort();
                       bed.b = std::make_unique<PanelBench>(true, std::vector<emu::BoardFault>{}, settings);
                       EXPECT_EQ(bed.b->dlg->control<QLabel>(CPelmoraDlg::kRemoteStatus)->text(),
                                 "Remote control off");
                       return QStringLiteral("Remote control: cannot listen on 127.0.0.1:%1: ")
                           .arg(bed.taken.serverPort());
                   }},
        OwnFailure{"RemoteClientRefused",
                   [](StatusLineTest& bed) {
                       remote::RemotePortSettings settings = freePort();
                       settings.maxClients = 1;
                       bed.b = std::make_unique<PanelBench>(true, std::vector<emu::BoardFault>{}, settings);
                       const quint16 port = bed.b->dlg->remotePort()->address().section(':', -1).toUShort();
                       for (int i = 0; i < 2; ++i) {
                           bed.clients.push_back(std::make_unique<QTcpSocket>());
                           // connectToHost() returns before the connection is made; both attempts
                           // are worked off in the event loop that qWaitFor() runs below.
                           bed.clients.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
                       }
                       EXPECT_TRUE(QTest::qWaitFor([&] { return !bed.line().text().isEmpty(); }));
                       return QStringLiteral("Remote control: refused a client from 127.0.0.1:");
                   }}),
    CaseName{});

TEST_F(StatusLineTest, HiddenUntilAMessageAndAgainOnceDismissed)
{
    b = std::make_unique<PanelBench>();
    // The size before a message is the reference twice: the line has to add height, and dismissing
    // it has to give back exactly this.
    const QSize quiet = b->dlg->contentSize();
    for (const int id : {CPelmoraDlg::kStatusLine, CPelmoraDlg::kStatusDetails, CPelmoraDlg::kStatusDismiss})
        EXPECT_TRUE(b->dlg->widget(id)->isHidden()) << id;

    b->dlg->statusLine().show("The profile was not saved: cannot write x.json");
    EXPECT_GT(b->dlg->contentSize().height(), quiet.height());
    b->dlg->statusLine().show("The profile was not loaded: cannot read y.json");
    EXPECT_EQ(line().text(), "The profile was not loaded: cannot read y.json") << "the latest replaces it";

    click(CPelmoraDlg::kStatusDismiss);
    EXPECT_EQ(b->dlg->contentSize(), quiet);
    for (const int id : {CPelmoraDlg::kStatusLine, CPelmoraDlg::kStatusDetails, CPelmoraDlg::kStatusDismiss})
        EXPECT_TRUE(b->dlg->widget(id)->isHidden()) << id;
    EXPECT_EQ(b->dlg->statusLine().messages().size(), 2U) << "dismissed from the line, not forgotten";
}

TEST_F(StatusLineTest, TheDetailsKeepTheLastTwentyNewestFirstWithTheirTimes)
{
    b = std::make_unique<PanelBench>();
    b->dlg->statusLine().show("first");
    click(CPelmoraDlg::kStatusDetails);
    // With "first" this makes 25 messages. The last 20 are kept, newest on top: 25 - 20 + 1 = 6,
    // so "message 6" is the bottom row and "first" to "message 5" are gone.
    for (int i = 2; i <= 25; ++i)
        b->dlg->statusLine().show("message " + std::to_string(i)); // the open window follows
    const QStringList lines = detailLines();
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(StatusLine::kKept));
    EXPECT_TRUE(lines.front().endsWith("  message 25")) << lines.front().toStdString();
    EXPECT_TRUE(lines.back().endsWith("  message 6")) << lines.back().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  ")).match(lines.front()).hasMatch())
        << lines.front().toStdString();
}

} // namespace
} // namespace pelmora::test
