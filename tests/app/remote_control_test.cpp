// SPDX-License-Identifier: MIT
// The remote-control port of the program: its line on the main window, the
// panels following what remote commands change, and commands waiting while a
// window's command holds the links.
#include "app/app_remote_kit.h"
#include "app/remote_port.h"
#include "chip/value_tables.h"
#include "panel_bench.h"
#include "remote/scpi_client.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

// The receiver goes silent well after start-up.
constexpr double kSilentFromMs = 60000;

remote::RemotePortSettings anyFreePort()
{
    remote::RemotePortSettings settings;
    settings.listen.port = 0; // the system picks one
    return settings;
}

// A client of the window's kit, without a socket.
struct RemoteClient {
    explicit RemoteClient(AppRemoteKit& kit)
        : client(kit, info, [this](std::string line) { answers.push_back(std::move(line)); })
    {
    }
    remote::EngineInfo info{"test"};
    std::vector<std::string> answers;
    remote::ScpiClient client;
};

QString remoteLine(PanelBench& b)
{
    return b.dlg->control<QLabel>(CPelmoraDlg::kRemoteStatus)->text();
}

TEST(RemoteControl, TheMainWindowSaysWhereItListensAndWhoIsConnected)
{
    PanelBench b(true, {}, anyFreePort());
    ASSERT_NE(b.dlg->remotePort(), nullptr);
    const QString address = b.dlg->remotePort()->address();
    EXPECT_TRUE(address.startsWith(QStringLiteral("127.0.0.1:"))) << address.toStdString();
    EXPECT_EQ(remoteLine(b), QStringLiteral("Remote control on %1\nno clients").arg(address));
    const QLabel& line = *b.dlg->control<QLabel>(CPelmoraDlg::kRemoteStatus);
    EXPECT_TRUE(line.isVisibleTo(b.dlg.get()));
    EXPECT_LT(line.geometry().bottom(), line.parentWidget()->height()) << "the page grew by the line";

    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"),
                         b.dlg->remotePort()->address().section(':', -1).toUShort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return remoteLine(b).contains(QStringLiteral("1 client")); }));
    EXPECT_EQ(
        remoteLine(b),
        QStringLiteral("Remote control on %1\n1 client: 127.0.0.1:%2").arg(address).arg(socket.localPort()));
    socket.write("*OPC?;RX:PRES?\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.canReadLine(); }));
    EXPECT_EQ(socket.readLine(), QByteArray("1;1\n"));

    socket.disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return remoteLine(b).endsWith(QStringLiteral("no clients")); }));
}

TEST(RemoteControl, WithoutTheOptionThereIsNoPortAndNoLine)
{
    PanelBench b;
    EXPECT_EQ(b.dlg->remotePort(), nullptr);
    EXPECT_TRUE(b.dlg->control<QLabel>(CPelmoraDlg::kRemoteStatus)->isHidden());
}

// The commands that use the links, run at once on the window's thread and
// on the link's worker, as the program runs them.
class RemoteControlOnLinks : public ::testing::TestWithParam<bool> {
protected:
    [[nodiscard]] bool linkWorker() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(AtOnceAndOnTheWorker, RemoteControlOnLinks, ::testing::Bool());

// A remote change goes to the chip as a panel's commit, once, and the panel
// shows it without reading the chip again.
TEST_P(RemoteControlOnLinks, APanelShowsWhatARemoteCommandSent)
{
    PanelBench b(true, {}, anyFreePort(), std::nullopt, std::nullopt, linkWorker());
    RemoteClient remote(*b.dlg->remoteKit());
    const auto* list = b.tx().control<QComboBox>(tx_id::kIfAttenList);
    const int shownBefore = list->currentIndex();
    const auto wanted = static_cast<std::uint8_t>(kIfAttenTable[shownBefore == 0 ? 1 : 0].code);
    remote.client.execute("TX:FIELD ifAtten," + std::to_string(wanted) + ";BAND:AUTO OFF");
    b.settle();
    EXPECT_EQ(b.writes(ChipType(eCT_TX)).size(), 8U); // two commits: read rows, read flag, rows, flag
    EXPECT_EQ(list->currentIndex(), *findEntry(kIfAttenTable, wanted));
    EXPECT_TRUE(b.tx().control<QRadioButton>(panel_id::kOverride)->isChecked()); // automatic band off
    EXPECT_EQ(b.tx().profile().autoBand, 0);
    EXPECT_EQ(b.tx().sendImage(), b.tx().profile().rows);
    EXPECT_TRUE(b.writes().empty());
}

// While a window's command holds a link (its message box is open), a remote
// command waits and nothing of it crosses the wire; it runs once the link is free.
TEST_P(RemoteControlOnLinks, ACommandWaitsForTheWindowsMessageBox)
{
    PanelBench b(true, {{0, {emu::FaultKind::Silent, kSilentFromMs}}}, anyFreePort(), std::nullopt,
                 std::nullopt, linkWorker());
    b.bench->clock.sleepMs(kSilentFromMs);
    AppRemoteKit& kit = *b.dlg->remoteKit();
    RemoteClient remote(kit);
    bool waitedInside = false;
    b.prompter.script(PromptAnswer::Ok, [&] {
        (void)b.writes();
        remote.client.execute("TX:FIELD ifAtten,1;*OPC?");
        kit.retryWaiting();
        waitedInside = remote.client.busy() && b.writes().empty();
    });
    b.click(b.rx(), panel_id::kRefresh); // the silent receiver's read fails into a box
    EXPECT_TRUE(waitedInside);
    EXPECT_TRUE(remote.client.busy());
    kit.retryWaiting();
    b.settle();
    EXPECT_FALSE(remote.client.busy());
    EXPECT_EQ(remote.answers, std::vector<std::string>{"1"});
    EXPECT_EQ(b.writes(ChipType(eCT_TX)).size(), 4U);
}

TEST_P(RemoteControlOnLinks, ACommandThatWaitedTooLongFailsWithNothingSent)
{
    PanelBench b(true, {{0, {emu::FaultKind::Silent, kSilentFromMs}}}, anyFreePort(), std::nullopt,
                 std::nullopt, linkWorker());
    b.bench->clock.sleepMs(kSilentFromMs);
    AppRemoteKit& kit = *b.dlg->remoteKit();
    RemoteClient remote(kit);
    b.prompter.script(PromptAnswer::Ok, [&] {
        remote.client.execute("TX:FIELD ifAtten,1;:SYST:ERR?");
        b.bench->clock.sleepMs(AppRemoteKit::kLinkWaitMs);
        kit.retryWaiting();
    });
    b.click(b.rx(), panel_id::kRefresh);
    b.settle();
    EXPECT_FALSE(remote.client.busy());
    EXPECT_EQ(remote.answers, std::vector<std::string>{
                                  "-365,\"Time out error;the links stayed busy (a message box is open)\""});
    EXPECT_TRUE(b.writes(ChipType(eCT_TX)).empty());
    // The Refresh's own failed reads each opened a box; the remote failure none.
    for (const auto& asked : b.prompter.asked())
        EXPECT_FALSE(asked.text.contains(QStringLiteral("Tx"))) << asked.text.toStdString();
}

// The lock check answers from the poll's records, as the Sync check does,
// and the main window shows it too.
TEST_P(RemoteControlOnLinks, TheLockQueryAnswersFromThePollsRecords)
{
    PanelBench b(true, {}, anyFreePort(), std::nullopt, std::nullopt, linkWorker());
    RemoteClient remote(*b.dlg->remoteKit());
    remote.client.execute("KIT:CHAN WIGIG,1;LOCK?");
    b.settle();
    EXPECT_TRUE(remote.client.busy());
    for (int tick = 0; tick < 10 && remote.client.busy(); ++tick) {
        b.dlg->onTimer();
        b.settle();
    }
    ASSERT_FALSE(remote.client.busy());
    ASSERT_EQ(remote.answers.size(), 1U);
    EXPECT_TRUE(remote.answers[0] == "1,\"Rx and Tx locked at 60.48 GHz\"" ||
                remote.answers[0].starts_with("0,"))
        << remote.answers[0];
    EXPECT_EQ(b.dlg->control<QLabel>(CPelmoraDlg::kSyncResult)->text().toStdString(),
              remote.answers[0].substr(3, remote.answers[0].size() - 4));
}

} // namespace
} // namespace pelmora::test
