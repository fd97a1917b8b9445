// SPDX-License-Identifier: MIT
#include "chip/register_image.h"
#include "regedit/register_editor.h"
#include "regedit/register_editor_owner.h"
#include "regedit/run_register_editor.h"
#include "session_fixture.h"
#include "ui/scripted_prompter.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace id = regedit_id;

// What a panel does for its editor: commands with its chip type, rows read
// while the editor is open go to the editor.
class PanelStandIn final : public RegisterEditorOwner, public CPelmoraClient {
public:
    PanelStandIn(ControllerSession& session, ChipType chip) : m_session(session), m_chip(chip) {}

    void SendChipRows(const SendImage& rows) override { m_session.SendRows(m_chip, rows); }
    void ReadChipRows() override { m_session.ReadRows(m_chip); }
    void ChipRowsRcvd(const RowImage& rows) override
    {
        // No editor is set until the fixture has built one, and rows that come in before that are
        // dropped.
        if (openEditor)
            openEditor->ShowReadout(rows);
    }

    // Not owned; the fixture's unique_ptr holds the editor.
    RegisterEditor* openEditor = nullptr;

private:
    ControllerSession& m_session;
    ChipType m_chip;
};

struct Chip {
    const char* name;
    ChipType type;
    int device; // where simulate() puts its board
};

// Joins a real editor to a real session on two simulated boards. A click goes from the editor
// through the panel and the session to the wire, and rows read come back along the same path.
class EditorOnVirtualBoards : public ::testing::TestWithParam<Chip> {
protected:
    EditorOnVirtualBoards()
        : bench(simulate({emu::BoardKind::Receiver, emu::BoardKind::Transmitter})),
          session(*bench.backend, bench.context(), kDefaultControllerVendorId),
          panel(session, GetParam().type)
    {
        // Detection comes first, and its traffic is thrown away at the end of the constructor, so
        // the tests see only what their own clicks cause.
        session.DetectControllers();
        session.setClient(GetParam().type, &panel);
        editor = makeRegisterEditor(GetParam().type, panel, SendImage{}, RowImage{}, prompter, nullptr);
        panel.openEditor = editor.get();
        (void)bench.takeWire();
    }

    void click(int button) { editor->control<QPushButton>(button)->click(); }
    QString cell(int id) { return editor->control<QLabel>(id)->text(); }

    // The order is needed: the session is built on the bench, the panel on the session, and the
    // editor on the panel and the prompter.
    VirtualBench bench;
    ControllerSession session;
    PanelStandIn panel;
    ScriptedPrompter prompter;
    std::unique_ptr<RegisterEditor> editor;
};

TEST_P(EditorOnVirtualBoards, TransferWritesTheColumnAndReadArrayShowsWhatTheChipHolds)
{
    const SendImage& gen3 = factoryDefaults(GetParam().type, BoardGeneration::Gen3);
    click(id::kGen3Defaults);
    click(id::kTransfer);

    auto wire = bench.takeWire();
    // The whole column travels in a single report.
    ASSERT_EQ(wire.size(), 1u);
    EXPECT_EQ(wire[0].device, GetParam().device);
    EXPECT_EQ(wire[0].mark, '>');
    // Three leading bytes, then the 15 rows from offset 3, then zeros up to the full report size.
    Bytes expected = {0x00, kKindAction, kCmdRows};
    expected.insert(expected.end(), gen3.begin(), gen3.end());
    expected.resize(kReportSize, 0x00);
    EXPECT_EQ(wire[0].bytes, expected);

    click(id::kReadArray);
    wire = bench.takeWire();
    // Only the query and its reply: the transfer's report was already taken out by the previous
    // takeWire().
    ASSERT_EQ(wire.size(), 2u);
    EXPECT_EQ(Bytes(wire[0].bytes.begin(), wire[0].bytes.begin() + 3), (Bytes{0x00, kKindQuery, kCmdRows}));
    ASSERT_EQ(wire[1].mark, '<');
    const Bytes& reply = wire[1].bytes;
    for (std::size_t row = 0; row < kRowImageSize; ++row)
        EXPECT_EQ(cell(id::readoutCell(row)),
                  QString::fromStdString(formatRegisterByte(reply[kReplyData + row])));
    // The two sums can be equal because the readout's checksum leaves out row 15, which the column
    // does not have.
    EXPECT_EQ(cell(id::kReadoutChecksum), cell(id::kToBeWrittenChecksum)); // the chip holds the column
    EXPECT_TRUE(bench.messages.shown.empty());
}

TEST_P(EditorOnVirtualBoards, ExitSendsNothing)
{
    click(id::kGen3Defaults);
    click(id::kExit);
    // The defaults loaded before leaving stay in the editor; only a transfer puts them on the
    // wire.
    EXPECT_TRUE(bench.takeWire().empty());
}

// The device numbers follow the order in which the fixture lists its boards, receiver first.
INSTANTIATE_TEST_SUITE_P(BothChips, EditorOnVirtualBoards,
                         ::testing::Values(Chip{"Rx", eCT_RX, 0}, Chip{"Tx", eCT_TX, 1}), CaseName{});

} // namespace
} // namespace pelmora::test
