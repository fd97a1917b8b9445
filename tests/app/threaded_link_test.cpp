// SPDX-License-Identifier: MIT
// The program's link worker: the panels' changes, Sync, Set Normal Op.
// Constants and the remote port's commands send from it exactly what they
// send at once, in the same order, and the panels, the remote client and the
// journal follow as they do without it.
#include "app/app_remote_kit.h"
#include "base/text_format.h"
#include "journal/journal_store.h"
#include "panel_bench.h"
#include "remote/scpi_client.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace pelmora::test {
namespace {

namespace fs = std::filesystem;

constexpr int k1118 = 3; // "63.18 GHz" of the 802.11aj plan

struct Outcome {
    std::vector<std::string> writes;
    SendImage rxRows;
    SendImage txRows;
    std::vector<std::string> sources; // the journal's, both boards', oldest first

    bool operator==(const Outcome&) const = default;
};

remote::RemotePortSettings anyFreePort()
{
    remote::RemotePortSettings settings;
    settings.listen.port = 0; // the system picks one
    return settings;
}

fs::path journalDirectory(bool linkWorker)
{
    const fs::path dir = fs::temp_directory_path() / ("pelmora-threaded-" + std::to_string(::getpid()) +
                                                      (linkWorker ? "-worker" : "-at-once"));
    fs::remove_all(dir);
    return dir;
}

// Each board's journal, oldest first, as "source kind".
void readSources(PanelBench& b, const fs::path& dir, Outcome& outcome)
{
    for (const ChipType chip : {eCT_RX, eCT_TX}) {
        const auto entries = JournalStore(dir).read(b.dlg->session().serialText(chip));
        EXPECT_TRUE(entries.value.has_value()) << entries.error;
        for (const JournalEntry& entry : entries.value.value_or(std::vector<JournalEntry>{}))
            outcome.sources.push_back(std::string(sourceName(entry.source)) + ' ' +
                                      std::string(kindName(entry.kind)));
    }
}

Outcome syncChangeAndNormalOpConstants(bool linkWorker)
{
    const fs::path dir = journalDirectory(linkWorker);
    Outcome outcome;
    {
        PanelBench b(true, {}, std::nullopt, std::nullopt, dir, linkWorker);
        b.click(b.rx(), panel_id::kSync);
        b.click(b.rx(), panel_id::kPlan11aj);
        b.choose(b.rx(), panel_id::kSynthFreqList, k1118);
        b.prompter.script(PromptAnswer::Yes);
        b.click(b.tx(), panel_id::kNormalOpConstants);
        b.choose(b.tx(), tx_id::kIfAttenList, 2); // queued behind the rest
        b.settle();
        outcome.writes = b.writes();
        outcome.rxRows = b.rx().sendImage();
        outcome.txRows = b.tx().sendImage();
        readSources(b, dir, outcome);
    }
    fs::remove_all(dir);
    return outcome;
}

TEST(ThreadedLink, SendsWhatTheWindowsSendAtOnceAndTheJournalNamesTheSameSources)
{
    const Outcome atOnce = syncChangeAndNormalOpConstants(false);
    const Outcome onWorker = syncChangeAndNormalOpConstants(true);
    EXPECT_EQ(onWorker.writes, atOnce.writes);
    EXPECT_EQ(onWorker.rxRows, atOnce.rxRows);
    EXPECT_EQ(onWorker.txRows, atOnce.txRows);
    EXPECT_EQ(onWorker.sources, atOnce.sources);
    EXPECT_GE(atOnce.writes.size(), 10U) << "the Sync round and the constants";
}

// A panel whose change is on its way shows the busy cursor until the
// change has gone; the other panel is left alone.
TEST(ThreadedLink, APanelSaysItsChangeIsOnItsWay)
{
    PanelBench b(true, {}, std::nullopt, std::nullopt, std::nullopt, true);
    const auto busy = [](const QWidget& panel) {
        return panel.testAttribute(Qt::WA_SetCursor) && panel.cursor().shape() == Qt::BusyCursor;
    };
    EXPECT_FALSE(busy(b.tx()));
    b.choose(b.tx(), tx_id::kIfAttenList, 2);
    b.choose(b.tx(), tx_id::kIfAttenList, 3);
    EXPECT_TRUE(busy(b.tx()));
    EXPECT_FALSE(busy(b.rx()));
    b.settle();
    EXPECT_FALSE(busy(b.tx()));
}

// A script of remote commands, some of them failing on a board that went
// silent: the same answers and errors for the client, and no box for the user.
struct RemoteOutcome {
    Outcome sent;
    std::vector<std::string> answers;
    std::size_t boxes = 0;

    bool operator==(const RemoteOutcome&) const = default;
};

RemoteOutcome remoteScript(bool linkWorker)
{
    constexpr double kSilentFromMs = 60000;
    const fs::path dir = journalDirectory(linkWorker);
    RemoteOutcome outcome;
    {
        PanelBench b(true, {{0, {emu::FaultKind::Silent, kSilentFromMs}}}, anyFreePort(), std::nullopt, dir,
                     linkWorker);
        (void)b.writes();
        const remote::EngineInfo info{"test"};
        remote::ScpiClient client(*b.dlg->remoteKit(), info,
                                  [&](std::string line) { outcome.answers.push_back(std::move(line)); });
        const auto say = [&](const char* message) {
            client.execute(message);
            b.settle();
            EXPECT_FALSE(client.busy()) << message;
        };
        say("KIT:CHAN 540,3;:RX:CHAN?;:TX:FREQ?");
        say("TX:FIELD ifAtten,2;FIELD? ifAtten;ROWS?;DIRT?;IDEN?");
        say("RX:BAND:AUTO OFF;SAVE;RELOAD;:KIT:FREQ 60.48GHZ;:SYST:ERR?");
        b.bench->clock.sleepMs(kSilentFromMs);
        say("RX:ROWS?;:KIT:CHAN WIGIG,2;:TX:STAT:LOCK?;:SYST:ERR?;ERR?;ERR?");
        outcome.sent.writes = b.writes();
        outcome.sent.rxRows = b.rx().sendImage();
        outcome.sent.txRows = b.tx().sendImage();
        outcome.boxes = b.prompter.asked().size();
        readSources(b, dir, outcome.sent);
    }
    fs::remove_all(dir);
    return outcome;
}

TEST(ThreadedLink, TheRemotePortsCommandsAnswerAndSendAsAtOnce)
{
    const RemoteOutcome atOnce = remoteScript(false);
    const RemoteOutcome onWorker = remoteScript(true);
    EXPECT_EQ(onWorker.sent.writes, atOnce.sent.writes);
    EXPECT_EQ(onWorker.sent.rxRows, atOnce.sent.rxRows);
    EXPECT_EQ(onWorker.sent.txRows, atOnce.sent.txRows);
    EXPECT_EQ(onWorker.sent.sources, atOnce.sent.sources);
    EXPECT_EQ(onWorker.answers, atOnce.answers);
    EXPECT_EQ(onWorker.boxes, 0U);
    EXPECT_EQ(atOnce.boxes, 0U);
    ASSERT_EQ(atOnce.answers.size(), 4U);
    EXPECT_TRUE(
        atOnce.answers[3].starts_with("1;-240,\"Hardware error;ReadReport returned with error\";-240,"))
        << atOnce.answers[3]; // the silent receiver's read, then the channel's
}

// A board unplugged under a remote message: the client hears of it as when
// the command ran at once (its next query finds no controller), and the
// user gets no box for a loss the client was told of.
TEST(ThreadedLink, ABoardLostUnderARemoteCommandIsToldAsAtOnce)
{
    struct Told {
        std::vector<std::string> answers;
        std::vector<std::string> boxes;
        bool operator==(const Told&) const = default;
    };
    const auto lostMidMessage = [](bool linkWorker) {
        constexpr double kGoneFromMs = 60000;
        PanelBench b(true, {{0, {emu::FaultKind::Unplug, kGoneFromMs}}}, anyFreePort(), std::nullopt,
                     std::nullopt, linkWorker);
        Told told;
        const remote::EngineInfo info{"test"};
        remote::ScpiClient client(*b.dlg->remoteKit(), info,
                                  [&](std::string line) { told.answers.push_back(std::move(line)); });
        b.bench->clock.sleepMs(kGoneFromMs);
        client.execute("RX:STAT:BAND?;STAT:BAND?;:SYST:ERR?;ERR?;ERR?");
        b.settle();
        EXPECT_FALSE(client.busy());
        b.dlg->onTimer(); // the next poll
        b.settle();
        for (const auto& asked : b.prompter.asked())
            told.boxes.push_back(asked.text.toStdString());
        return told;
    };
    const Told atOnce = lostMidMessage(false);
    EXPECT_EQ(lostMidMessage(true), atOnce);
    ASSERT_EQ(atOnce.answers.size(), 1U);
    EXPECT_TRUE(atOnce.answers[0].find("no receiver controller") != std::string::npos) << atOnce.answers[0];
}

// A remote command given while a window's change is on the link, whose
// failure then opens a box: the command times out as one given while the
// box is open does, rather than waiting as long as the box stays open.
TEST(ThreadedLink, ARemoteCommandHeldBehindABoxTimesOut)
{
    constexpr double kGoneFromMs = 60000;
    PanelBench b(true, {{0, {emu::FaultKind::Unplug, kGoneFromMs}}}, anyFreePort(), std::nullopt,
                 std::nullopt, true);
    std::vector<std::string> answers;
    const remote::EngineInfo info{"test"};
    AppRemoteKit& kit = *b.dlg->remoteKit();
    remote::ScpiClient client(kit, info, [&](std::string line) { answers.push_back(std::move(line)); });
    b.bench->clock.sleepMs(kGoneFromMs);
    bool answeredInBox = false;
    b.prompter.script(PromptAnswer::Ok, [&] {
        b.bench->clock.sleepMs(AppRemoteKit::kLinkWaitMs); // the user leaves the box open
        kit.retryWaiting();
        answeredInBox = !client.busy();
    });
    b.choose(b.rx(), rx_id::kIfAttenList, 2);   // its write fails into a box on the worker
    client.execute("TX:BAND:AUTO?;:SYST:ERR?"); // given before that box opened
    b.settle();
    EXPECT_TRUE(answeredInBox);
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_TRUE(answers[0].starts_with("-365")) << answers[0];
    EXPECT_TRUE(b.writes(eCT_TX).empty()) << "nothing of it went out";
}

// A change on the panel given while a remote change to the same board waits
// on the link: it goes out after the remote one, and the panel keeps showing
// it rather than the remote change, so the panel shows what the chip holds.
TEST(ThreadedLink, APanelChangeGivenDuringARemoteChangeShowsWhatTheChipHolds)
{
    PanelBench b(true, {}, anyFreePort(), std::nullopt, std::nullopt, true);
    const remote::EngineInfo info{"test"};
    remote::ScpiClient client(*b.dlg->remoteKit(), info, [](std::string) {});
    (void)b.writes();
    client.execute("TX:FIELD ifAtten,1");
    b.choose(b.tx(), tx_id::kIfFilterQList, 1);
    b.settle();
    std::string lastRows;
    for (const std::string& line : b.writes(eCT_TX))
        if (line.starts_with("rows"))
            lastRows = line;
    EXPECT_EQ(lastRows, "rows " + spacedHex(b.tx().sendImage()));
    EXPECT_EQ(b.tx().control<QComboBox>(tx_id::kIfFilterQList)->currentIndex(), 1);
}

// Closing the program while the worker has work: it ends the transaction in
// flight and sends nothing after it, so what went out is the start of what
// would have gone, in order.
TEST(ThreadedLink, ClosingWithWorkInFlightSendsAStartOfItInOrder)
{
    const auto syncChange = [](bool linkWorker, bool close) {
        PanelBench b(true, {}, std::nullopt, std::nullopt, std::nullopt, linkWorker);
        b.click(b.rx(), panel_id::kSync);
        b.click(b.rx(), panel_id::kPlan11aj);
        b.settle();
        (void)b.writes();
        b.choose(b.rx(), panel_id::kSynthFreqList, k1118);
        if (close)
            b.dlg.reset();
        else
            b.settle();
        std::vector<std::string> writes;
        for (const WireEvent& event : b.bench->takeWire())
            if (event.mark == '>')
                writes.push_back(std::to_string(event.device) + ' ' + spacedHex(event.bytes));
        return writes;
    };
    const std::vector<std::string> whole = syncChange(false, false);
    ASSERT_EQ(whole.size(), 8U) << "rows and flag: rx, tx, tx, rx";
    for (int round = 0; round < 5; ++round) {
        const std::vector<std::string> sent = syncChange(true, true);
        ASSERT_LE(sent.size(), whole.size());
        EXPECT_TRUE(std::equal(sent.begin(), sent.end(), whole.begin())) << "round " << round;
    }
}

} // namespace
} // namespace pelmora::test
