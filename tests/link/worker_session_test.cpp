// SPDX-License-Identifier: MIT
// The session with its actions on the link's worker: the same reports, in
// the same order, with the same pauses as when they run at once; queries,
// the poll and a box a transaction opens keep to the order and the rules of
// the session without a worker.
#include "base/change_observer.h"
#include "base/sinks.h"
#include "base/text_format.h"
#include "detected_pair.h"
#include "link/link_worker.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelmora::test {
namespace {

using emu::FaultKind;

constexpr SendImage kRows{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                          0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e};

// Every report with its time on the virtual clock.
std::vector<std::string> wireText(const std::vector<WireEvent>& events)
{
    std::vector<std::string> lines;
    for (const WireEvent& event : events)
        lines.push_back(std::to_string(event.ms) + ' ' + event.name + ' ' + event.mark + ' ' +
                        spacedHex(event.bytes) + event.word);
    return lines;
}

// A Sync channel change's commits and a save, then a read of the rows.
void commitBothAndRead(ControllerSession& session)
{
    for (const ChipType chip : {eCT_RX, eCT_TX, eCT_TX, eCT_RX}) {
        EXPECT_TRUE(session.SendRows(chip, kRows));
        EXPECT_TRUE(session.setAutoSynthBand(chip, 0));
    }
    EXPECT_TRUE(session.SaveToNVRAM(eCT_RX));
    EXPECT_TRUE(session.ReloadRows(eCT_TX));
    EXPECT_TRUE(session.ReadRows(eCT_TX).has_value()); // waits for the transactions before it
}

TEST(WorkerSession, SendsTheSameReportsInTheSameOrderWithTheSamePauses)
{
    DetectedPair atOnce;
    commitBothAndRead(atOnce.session);

    DetectedPair onWorker;
    LinkWorker worker([] {});
    onWorker.session.setWorker(&worker);
    commitBothAndRead(onWorker.session);
    worker.waitIdle();

    EXPECT_EQ(wireText(onWorker.bench.takeWire()), wireText(atOnce.bench.takeWire()));
    EXPECT_EQ(onWorker.tx.rows, atOnce.tx.rows);
    EXPECT_TRUE(onWorker.bench.messages.shown.empty());
    onWorker.session.setWorker(nullptr);
}

// Each change reaches the observer on the owner's thread, under the source it
// was given with, whatever scope is open when it is delivered.
TEST(WorkerSession, ChangesAreToldUnderTheSourceTheyWereSentWith)
{
    struct Sources final : ChangeObserver {
        void rowsSent(ChipType, const SendImage&) override { told.push_back(ScopedChangeSource::current()); }
        void autoBandSent(ChipType, std::uint8_t) override { told.push_back(ScopedChangeSource::current()); }
        void savedToNvram(ChipType) override { told.push_back(ScopedChangeSource::current()); }
        std::vector<std::optional<ChangeSource>> told;
    } sources;
    VirtualBench bench(simulate({emu::BoardKind::Receiver, emu::BoardKind::Transmitter}));
    LinkContext context = bench.context();
    context.changes = &sources;
    ControllerSession session(*bench.backend, context, kDefaultControllerVendorId);
    session.DetectControllers();
    LinkWorker worker([] {});
    session.setWorker(&worker);
    {
        const ScopedChangeSource profile(ChangeSource::Profile);
        session.SendRows(eCT_RX, kRows);
        session.setAutoSynthBand(eCT_RX, 1);
    }
    session.SaveToNVRAM(eCT_RX); // no scope: the observer's default
    {
        const ScopedChangeSource remote(ChangeSource::Remote);
        worker.waitIdle();
    }
    EXPECT_EQ(sources.told, (std::vector<std::optional<ChangeSource>>{ChangeSource::Profile,
                                                                      ChangeSource::Profile, std::nullopt}));
    session.setWorker(nullptr);
}

// A write that fails opens its box from the worker: the transactions after it
// wait for the box, the poll skips, and a query asked from inside the box is
// refused at once, as inside any command's box.
struct QueryingMessages final : MessageSink {
    void show(const std::string& text) override
    {
        shown.push_back(text);
        if (query)
            std::exchange(query, nullptr)();
    }
    std::vector<std::string> shown;
    std::function<void()> query;
};

TEST(WorkerSession, ABoxATransactionOpensHoldsTheRestAndRefusesQueriesInside)
{
    VirtualBench bench(simulate({emu::BoardKind::Receiver, emu::BoardKind::Transmitter},
                                {{0, {FaultKind::Unplug, DetectedPair::kFaultFromMs}}}));
    QueryingMessages messages;
    LinkContext context{bench.clock, messages, bench.traces, bench.context().wireLog};
    ControllerSession session(*bench.backend, context, kDefaultControllerVendorId);
    session.DetectControllers();
    bench.clock.sleepMs(DetectedPair::kFaultFromMs - bench.clock.nowMs());
    (void)bench.takeWire();
    std::optional<std::optional<RowImage>> readInside;
    messages.query = [&] {
        session.onTimer(); // the poll waits
        readInside = session.ReadRows(eCT_TX);
    };
    LinkWorker worker([] {});
    session.setWorker(&worker);
    session.SendRows(eCT_RX, kRows); // the receiver is unplugged: the write fails
    session.SendRows(eCT_TX, kRows);
    EXPECT_TRUE(session.busy(eCT_TX));
    worker.waitIdle();
    ASSERT_TRUE(readInside.has_value());
    EXPECT_FALSE(readInside->has_value());
    ASSERT_EQ(messages.shown.size(), 2U);
    EXPECT_EQ(messages.shown[1],
              "ReadRows was not carried out: the Tx controller is still busy with another command.");
    // Nothing but the transmitter's rows crossed the wire: no poll, no read.
    const std::vector<WireEvent> wire = bench.takeWire();
    std::vector<std::string> written;
    for (const WireEvent& event : wire)
        if (event.mark == '>')
            written.push_back(event.name + ' ' + spacedHex(std::span(event.bytes).first(3)));
    EXPECT_EQ(written, std::vector<std::string>{"1 00 02 01"});
    session.setWorker(nullptr);
}

// A check tells, in the order checks were made, whether the actions given
// since it was made wrote their reports, with or without a worker.
TEST(WorkerSession, AWriteCheckTellsWhetherItsActionsWroteTheirReports)
{
    for (const bool onWorker : {false, true}) {
        SCOPED_TRACE(onWorker ? "on the worker" : "at once");
        DetectedPair kit({{0, {FaultKind::Unplug, DetectedPair::kFaultFromMs}}}); // the receiver is gone
        std::optional<LinkWorker> worker;
        if (onWorker) {
            worker.emplace([] {});
            kit.session.setWorker(&*worker);
        }
        std::vector<std::string> told;
        for (const ChipType chip : {eCT_TX, eCT_RX, eCT_TX}) {
            ControllerSession::WriteCheck check(kit.session);
            kit.session.SendRows(chip, kRows);
            kit.session.setAutoSynthBand(chip, 1);
            check.then([&told, chip](bool allWritten) {
                told.push_back(std::string(chip == eCT_RX ? "rx " : "tx ") +
                               (allWritten ? "took" : "failed"));
            });
        }
        if (worker)
            worker->waitIdle();
        EXPECT_EQ(told, (std::vector<std::string>{"tx took", "rx failed", "tx took"}));
        kit.session.setWorker(nullptr);
    }
}

// A board lost during a transaction: its box is shown once, what was queued
// for it is dropped, the other board's work goes on, and the next poll finds
// the board lost.
TEST(WorkerSession, WhatWasQueuedForABoardLostMidWayIsDropped)
{
    DetectedPair kit({{0, {FaultKind::Unplug, DetectedPair::kFaultFromMs}}});
    LinkWorker worker([] {});
    kit.session.setWorker(&worker);
    kit.session.SendRows(eCT_RX, kRows); // fails: the receiver is unplugged
    kit.session.setAutoSynthBand(eCT_RX, 1);
    kit.session.SaveToNVRAM(eCT_RX);
    kit.session.SendRows(eCT_TX, kRows);
    worker.waitIdle();
    ASSERT_EQ(kit.bench.messages.shown.size(), 1U);
    EXPECT_TRUE(kit.bench.messages.shown[0].starts_with("GUIDlgWriteReport: Can't write to device"))
        << kit.bench.messages.shown[0];
    std::vector<std::string> written;
    for (const WireEvent& event : kit.bench.takeWire())
        if (event.mark == '>')
            written.push_back(event.name + ' ' + spacedHex(std::span(event.bytes).first(3)));
    EXPECT_EQ(written, std::vector<std::string>{"1 00 02 01"});

    kit.session.onTimer();
    EXPECT_FALSE(kit.session.present(eCT_RX));
    EXPECT_EQ(kit.rx.lost, 1);
    kit.session.setWorker(nullptr);
}

// A whole command on the link, as a remote client's runs: its queries, its
// actions and a poll run on the worker in the order given, at the same
// virtual times as at once; what they read reaches the clients on the
// owner's thread, in order; its messages are kept for the command, not shown.
struct CommandOutcome {
    std::vector<std::string> wire;
    std::vector<RowImage> rxRows, txRows;
    std::vector<bool> txDirty;
    std::size_t txSerials = 0, txFirmware = 0, txAnalog = 0;
    std::string txSerialText;
    std::vector<std::string> messages; // captured on the worker, shown at once

    bool operator==(const CommandOutcome&) const = default;
};

CommandOutcome commandOnLink(bool onWorker)
{
    constexpr double kSilentFromMs = DetectedPair::kFaultFromMs + 600;
    DetectedPair kit({{0, {FaultKind::Silent, kSilentFromMs}}});
    ControllerSession& session = kit.session;
    std::optional<LinkWorker> worker;
    if (onWorker) {
        worker.emplace([] {});
        session.setWorker(&*worker);
    }
    CommandOutcome outcome;
    session.onLink([&] {
        const RoutedMessageSink* route = session.linkMessages();
        EXPECT_EQ(route != nullptr, onWorker);
        std::optional<RoutedMessageSink::Capture> capture;
        if (route != nullptr)
            capture.emplace(*session.linkMessages());
        EXPECT_TRUE(session.ReadRows(eCT_TX).has_value());
        EXPECT_TRUE(session.ReadSerialNumber(eCT_TX).has_value());
        EXPECT_TRUE(session.ReadFirmwareVersion(eCT_TX).has_value());
        EXPECT_TRUE(session.ReadDirty(eCT_TX).has_value());
        EXPECT_TRUE(session.SendRows(eCT_RX, kRows));
        EXPECT_TRUE(session.setAutoSynthBand(eCT_RX, 1));
        EXPECT_TRUE(session.SaveToNVRAM(eCT_RX));
        EXPECT_TRUE(session.PollController(eCT_TX).has_value());
        kit.bench.clock.sleepMs(kSilentFromMs - kit.bench.clock.nowMs());
        EXPECT_FALSE(session.ReadRows(eCT_RX).has_value()); // the receiver went silent
        EXPECT_TRUE(session.ReadRows(eCT_TX).has_value());
        if (capture)
            outcome.messages = capture->messages();
    });
    if (worker) {
        // The window meanwhile: the poll's and a remote command's looks at the links.
        while (!worker->idle()) {
            EXPECT_FALSE(session.heldByMessage(eCT_TX));
            (void)session.busy(eCT_TX);
        }
        worker->waitIdle();
    }
    for (const std::string& shown : kit.bench.messages.shown)
        outcome.messages.push_back(shown);
    outcome.wire = wireText(kit.bench.takeWire());
    outcome.rxRows = kit.rx.rows;
    outcome.txRows = kit.tx.rows;
    outcome.txDirty = kit.tx.dirty;
    outcome.txSerials = kit.tx.serials.size();
    outcome.txFirmware = kit.tx.firmware.size();
    outcome.txAnalog = kit.tx.analog.size();
    outcome.txSerialText = session.serialText(eCT_TX);
    if (worker) {
        EXPECT_TRUE(kit.bench.messages.shown.empty()) << "kept for the command";
        session.setWorker(nullptr);
    }
    return outcome;
}

TEST(WorkerSession, ACommandOnTheLinkRunsThereAsAtOnce)
{
    const CommandOutcome atOnce = commandOnLink(false);
    const CommandOutcome onWorker = commandOnLink(true);
    EXPECT_EQ(onWorker, atOnce);
    EXPECT_EQ(atOnce.txRows.size(), 2U);
    EXPECT_EQ(atOnce.txSerialText.empty(), false);
    EXPECT_EQ(atOnce.messages, std::vector<std::string>{"ReadReport returned with error"});
}

} // namespace
} // namespace pelmora::test
