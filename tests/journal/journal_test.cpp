// SPDX-License-Identifier: MIT
#include "journal/journal.h"

#include "chip/bit_fields.h"
#include "chip/chip_fields.h"
#include "session_fixture.h"
#include "telemetry/wall_time.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace pelmora::test {
namespace {

// Wall time at which the bench clock reads 0. WallTime is built on it, and now() adds the same
// clock's milliseconds to it, so expected and journalled times can be compared exactly.
constexpr std::int64_t kEpochUnixMs = 1'797'326'361'000; // 2026-12-15T09:19:21Z

// A receiver with its serial number read, whose session tells a journal of
// its own directory every change it sends.
class JournalledSession : public ::testing::Test {
protected:
    // The process ID and the test's name keep parallel runs and neighbouring tests out of each
    // other's directories.
    JournalledSession()
        : root(std::filesystem::temp_directory_path() /
               ("pelmora-journalled-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          bench(simulate({emu::BoardKind::Receiver})), wallTime(bench.clock, kEpochUnixMs)
    {
        // An earlier process with the same ID may have ended without reaching the destructor, so
        // leftovers go first.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~JournalledSession() override { std::filesystem::remove_all(root); }

    // The session, on a journal kept in `dir`.
    ControllerSession& start(const std::filesystem::path& dir)
    {
        // The journal has to exist before the session, because the context carries its address.
        // The lambda therefore looks up `session` only when it is called, by which time the
        // session must be in place.
        journal.emplace(
            JournalStore(dir), wallTime, bench.messages,
            [this](ChipType chip) { return session->serialText(chip); }, ChangeSource::Panel);
        LinkContext context = bench.context();
        context.changes = &*journal;
        session.emplace(*bench.backend, context, kDefaultControllerVendorId);
        session->DetectControllers();
        // The serial number has to be read here: serialText() supplies it for the expected entries
        // and for finding the journal again in the store. The wire log is then emptied, so that a
        // test counts only its own writes.
        session->ReadSerialNumber(eCT_RX);
        (void)bench.takeWire();
        return *session;
    }

    std::int64_t now() const { return kEpochUnixMs + static_cast<std::int64_t>(bench.clock.nowMs()); }

    const std::filesystem::path root;
    VirtualBench bench;
    const WallTime wallTime;
    // Declared before the session, which holds a pointer to it, so that it is destroyed after the
    // session.
    std::optional<Journal> journal;
    std::optional<ControllerSession> session;
};

TEST_F(JournalledSession, WritesEachChangeThroughAsItIsSent)
{
    ControllerSession& rx = start(root / "journal");
    // Packing 1 into an otherwise zero image makes `changed` differ from SendImage{} in this one
    // field, which gives the single difference {name, 0, 1} expected below.
    const NamedField& first = chipFields(eCT_RX).front();
    SendImage changed{};
    packField(first.layout, 1, changed);

    std::vector<JournalEntry> expected;
    // Call this straight after the send it describes: now() is read here, and a later command may
    // move the clock on.
    const auto expect = [&](ChangeSource source, ChangeKind kind, std::vector<FieldChange> fields,
                            std::optional<SendImage> before, SendImage after,
                            std::optional<std::uint8_t> bandBefore, std::optional<std::uint8_t> bandAfter) {
        expected.push_back({now(), eCT_RX, rx.serialText(eCT_RX), source, kind, std::move(fields), before,
                            after, bandBefore, bandAfter});
    };
    ASSERT_TRUE(rx.SendRows(eCT_RX, SendImage{})); // nothing known before
    // Without an earlier image there is nothing to compare, so the entry has no field list and no
    // `before`, even though the image sent is all zeros.
    expect(ChangeSource::Panel, ChangeKind::Rows, {}, std::nullopt, SendImage{}, std::nullopt, std::nullopt);
    {
        const ScopedChangeSource profile(ChangeSource::Profile);
        const ScopedChangeSource panel(ChangeSource::Panel); // the outer source wins
        ASSERT_TRUE(rx.SendRows(eCT_RX, changed));
        expect(ChangeSource::Profile, ChangeKind::Rows, {{std::string(first.name), 0, 1}}, SendImage{},
               changed, std::nullopt, std::nullopt);
        ASSERT_TRUE(rx.setAutoSynthBand(eCT_RX, 1));
        // The rows are known by now but the band is not, so the entry carries the rows on both
        // sides, no earlier band and no field difference.
        expect(ChangeSource::Profile, ChangeKind::AutoBand, {}, changed, changed, std::nullopt, 1);
    }
    // What changes nothing is sent, but is no change.
    ASSERT_TRUE(rx.SendRows(eCT_RX, changed));
    ASSERT_TRUE(rx.setAutoSynthBand(eCT_RX, 1));
    ASSERT_TRUE(rx.setAutoSynthBand(eCT_RX, 0));
    // The earlier band is known this time, so the change is also listed as a field, autoBand from
    // 1 to 0. The Profile scope has ended, and the journal's own Panel source applies again.
    expect(ChangeSource::Panel, ChangeKind::AutoBand, {{"autoBand", 1, 0}}, changed, changed, 1, 0);
    rx.SaveToNVRAM(eCT_RX);
    // A save is journalled although rows and band are the same before and after.
    expect(ChangeSource::Panel, ChangeKind::Save, {}, changed, changed, 0, 0);

    // Seven sends against five entries: the repeated rows and the repeated band 1 were sent
    // without being journalled.
    EXPECT_EQ(bench.takeWrites().size(), 7U) << "every send crossed the wire";
    EXPECT_TRUE(bench.messages.shown.empty());
    // A second store on the same directory shows that the entries are already on disk while the
    // journal is still open. It returns them oldest first.
    const auto written = JournalStore(root / "journal").read(rx.serialText(eCT_RX));
    ASSERT_TRUE(written.value) << written.error;
    EXPECT_EQ(*written.value, expected);

    // A new run knows the board from its journal, and a read-back corrects that.
    journal.emplace(
        JournalStore(root / "journal"), wallTime, bench.messages,
        [this](ChipType chip) { return session->serialText(chip); }, ChangeSource::Panel);
    // The session's pointer still reaches the journal, since emplace builds the new one in the
    // same storage. The rows equal the last ones journalled, so no entry is expected.
    ASSERT_TRUE(rx.SendRows(eCT_RX, changed));
    journal->readBack(eCT_RX, SendImage{}, 1);
    ASSERT_TRUE(rx.SendRows(eCT_RX, changed));
    // The read-back replaced the remembered state with zero rows and band 1, so the same image now
    // counts as a change from 0 to 1.
    expect(ChangeSource::Panel, ChangeKind::Rows, {{std::string(first.name), 0, 1}}, SendImage{}, changed, 1,
           1);
    const auto entries = journal->entries(eCT_RX);
    ASSERT_TRUE(entries.value) << entries.error;
    EXPECT_EQ(entries.value->front(), expected.back()) << "newest first";
    // Six entries in all: neither the repeated send nor the read-back added one.
    EXPECT_EQ(entries.value->size(), expected.size());
}

TEST_F(JournalledSession, AJournalThatCannotBeWrittenIsReportedOnceAndTheSendsGoOn)
{
    // A regular file stands where the journal wants its directory, so the directory cannot be
    // created.
    const std::filesystem::path notADirectory = root / "journal";
    std::ofstream(notADirectory) << "in the way\n";
    ControllerSession& rx = start(notADirectory);
    SendImage rows{};
    for (std::uint8_t i = 1; i <= 3; ++i) {
        // Each image differs from the one before, so every pass is a change that the journal would
        // have to write.
        rows[0] = i;
        ASSERT_TRUE(rx.SendRows(eCT_RX, rows));
    }
    rx.SaveToNVRAM(eCT_RX);

    // Three row writes and the save reach the board, but the four changes raise only one message.
    EXPECT_EQ(bench.takeWrites().size(), 4U);
    ASSERT_EQ(bench.messages.shown.size(), 1U);
    EXPECT_EQ(bench.messages.shown[0],
              "The change journal cannot be written (cannot create " + notADirectory.string() +
                  ": it is a regular file, not a directory); changes are still sent, "
                  "but not journalled.");
}

} // namespace
} // namespace pelmora::test
