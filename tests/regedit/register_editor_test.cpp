// SPDX-License-Identifier: MIT
#include "chip/register_image.h"
#include "recording_owner.h"
#include "regedit/run_register_editor.h"
#include "regedit/rx_reg_dlg.h"
#include "regedit/tx_reg_dlg.h"
#include "session_fixture.h"
#include "ui/contrast.h"
#include "ui/dialog_units.h"
#include "ui/scripted_prompter.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Readable texts in failure messages.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace pelmora::test {
namespace {

namespace id = regedit_id;

// Compared with the recorded prompt as a whole, so any change to the editor's wording has to be
// made here too.
const QString kBadValue = "Please enter a value 2-digit hex value";

// Rows 1 to 14 hold their own number, so a row that was left alone is easy to recognise: row 3
// must read 0x03 again after a refused value.
constexpr SendImage kPanelImage{0x5A, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E};
constexpr RowImage kPanelReadout{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};

// What differs between the two editors. The checksums are written out as text instead of being
// computed, so an error in the checksum code cannot hide by appearing on both sides of a
// comparison.
struct EditorCase {
    const char* name;
    ChipType chip;
    const char* caption;
    QSize size; // dialog units
    const SendImage* gen2;
    const SendImage* gen3;
    const char* gen2Checksum;
    const char* gen3Checksum;
};

const EditorCase kEditors[] = {
    {"Rx", eCT_RX, "Rx Registers", {411, 404}, &RxGen2Defaults, &RxGen3Defaults, "57", "2D"},
    {"Tx", eCT_TX, "Tx Registers", {408, 420}, &TxGen2Defaults, &TxGen3Defaults, "F5", "F0"},
};

// Runs each test once per chip on a freshly built editor that is not shown; tests that need a
// visible window call show() themselves.
class RegisterEditorTest : public ::testing::TestWithParam<EditorCase> {
protected:
    RegisterEditorTest()
        : editor(makeRegisterEditor(GetParam().chip, owner, kPanelImage, kPanelReadout, prompter, nullptr))
    {
    }

    QString text(int cell) const { return editor->control<QLabel>(cell)->text(); }
    QLineEdit& edit() const { return *editor->control<QLineEdit>(id::kNewHexValue); }
    // The two dialogs number their row selector differently, so the id depends on the chip under
    // test.
    QComboBox& selector() const
    {
        return *editor->control<QComboBox>(GetParam().chip == eCT_TX ? id::kTxRowSelector
                                                                     : id::kRxRowSelector);
    }
    void click(int button) const { editor->control<QPushButton>(button)->click(); }

    // Reads the labels, not the editor's data. Tests compare this with toBeWritten() to see that
    // the display and the stored image agree.
    QStringList toBeWrittenColumn() const
    {
        QStringList cells;
        for (std::size_t row = 0; row < kRowCount; ++row)
            cells << text(id::toBeWrittenCell(row));
        return cells;
    }
    static QStringList shown(std::span<const std::uint8_t> bytes)
    {
        QStringList cells;
        for (std::uint8_t b : bytes)
            cells << QString::fromStdString(formatRegisterByte(b));
        return cells;
    }
    // Types into the edit as the user does, then presses "Set".
    void setValue(int row, const QString& typed)
    {
        // The row comes first because "Set" stores into the selected row: setValue(4, "5A")
        // changes row 4 and no other.
        selector().setCurrentIndex(row);
        edit().setText(typed);
        click(id::kSet);
    }

    // The owner and the prompter are declared before the editor because its construction uses
    // them. Members are destroyed in reverse order, so both also outlive it.
    RecordingOwner owner;
    ScriptedPrompter prompter;
    std::unique_ptr<RegisterEditor> editor;
};

TEST_P(RegisterEditorTest, OpensOnGenerationTwoDefaultsWithThePanelsByteZeroAsCurrentValue)
{
    const EditorCase& c = GetParam();
    EXPECT_EQ(editor->windowTitle(), c.caption);
    EXPECT_EQ(editor->chipType(), c.chip);
    EXPECT_EQ(editor->size(), dialogUnitsToPixels(c.size));

    ASSERT_EQ(selector().count(), 15);
    EXPECT_EQ(selector().itemText(0), "BYTE 0");
    EXPECT_EQ(selector().itemText(14), "BYTE 14");
    EXPECT_EQ(selector().currentIndex(), 0);

    EXPECT_EQ(editor->toBeWritten(), *c.gen2);
    EXPECT_EQ(toBeWrittenColumn(), shown(*c.gen2));
    EXPECT_EQ(text(id::kToBeWrittenChecksum), c.gen2Checksum);
    // The current value still shows what the panel handed over.
    EXPECT_EQ(text(id::kCurrentValue), "0x5A");
    EXPECT_EQ(text(id::kCurrentBinary), "01011010");

    // The readout has 16 rows, one more than the 15 that can be picked and written.
    for (std::size_t row = 0; row < kRowImageSize; ++row)
        EXPECT_EQ(text(id::readoutCell(row)), shown(kPanelReadout)[static_cast<qsizetype>(row)]);
    EXPECT_EQ(text(id::kReadoutChecksum), "59"); // 0x10 + .. + 0x1E = 0x159
    EXPECT_EQ(edit().text(), "00");
    EXPECT_EQ(edit().maxLength(), 2);
    EXPECT_EQ(text(id::kNewBinary), "00000000");
    EXPECT_TRUE(owner.sent.empty());
    EXPECT_EQ(owner.reads, 0);
}

TEST_P(RegisterEditorTest, SetPadsChecksAndStoresTheTypedValue)
{
    // Text shorter than two characters is filled up with leading zeros before it is checked. So
    // "7" is stored as 0x07, while "g" is refused but stays in the edit as "0g". An empty edit
    // counts as 00, and a space is not skipped, so " 1" is refused.
    const struct {
        QString typed;
        std::optional<std::uint8_t> stored;
        QString editAfter;
    } cases[] = {
        {"", 0x00, "00"}, {"7", 0x07, "07"}, {"ab", 0xAB, "ab"}, {"F0", 0xF0, "F0"},
        {"g1", {}, "g1"}, {"1g", {}, "1g"},  {" 1", {}, " 1"},   {"g", {}, "0g"},
    };
    for (const auto& c : cases) {
        // Starts each case from the same column, so the expected image differs from kPanelImage in
        // row 3 at most.
        editor->LoadDefaults(kPanelImage);
        // The prompter keeps its prompts across the cases, so only the growth of the list tells
        // whether this case raised one.
        const std::size_t askedBefore = prompter.asked().size();
        setValue(3, c.typed);

        EXPECT_EQ(edit().text(), c.editAfter) << c.typed.toStdString();
        SendImage expected = kPanelImage;
        if (c.stored) {
            expected[3] = *c.stored;
            EXPECT_EQ(prompter.asked().size(), askedBefore);
            EXPECT_EQ(text(id::toBeWrittenCell(3)), QString::fromStdString(formatRegisterByte(*c.stored)));
            EXPECT_EQ(text(id::kCurrentValue), QString::fromStdString(formatRegisterByte(*c.stored)));
            EXPECT_EQ(text(id::kCurrentBinary), QString::fromStdString(FormatBinary(*c.stored)));
            EXPECT_EQ(text(id::kToBeWrittenChecksum),
                      QString::fromStdString(formatChecksum(RowChecksum(expected))));
        } else {
            ASSERT_EQ(prompter.asked().size(), askedBefore + 1) << c.typed.toStdString();
            EXPECT_EQ(prompter.asked().back(), (AskedPrompt{kBadValue, PromptButtons::Ok}));
            // A refused value leaves the row as LoadDefaults set it.
            EXPECT_EQ(text(id::toBeWrittenCell(3)), "0x03");
        }
        EXPECT_EQ(editor->toBeWritten(), expected) << c.typed.toStdString();
    }
    EXPECT_TRUE(owner.sent.empty());
}

TEST_P(RegisterEditorTest, TypedTextShowsItsBinaryFormOnlyWhenItIsAValue)
{
    // The order matters, because text that is not a value leaves the previous binary form
    // standing: "ag" still shows the 00001010 of "a", and "-" still shows the 11111111 of "ff". An
    // empty edit counts as zero.
    const struct {
        QString typed;
        QString binary;
    } steps[] = {
        {"7", "00000111"},  {"", "00000000"},  {"a", "00001010"},  {"ag", "00001010"},
        {"ff", "11111111"}, {"-", "11111111"}, {"80", "10000000"},
    };
    for (const auto& s : steps) {
        edit().setText(s.typed);
        EXPECT_EQ(text(id::kNewBinary), s.binary) << s.typed.toStdString();
    }
    edit().clear();
    QTest::keyClicks(&edit(), "123");
    EXPECT_EQ(edit().text(), "12"); // two characters at most
    EXPECT_EQ(text(id::kNewBinary), "00010010");
}

TEST_P(RegisterEditorTest, PickingAByteShowsItsValue)
{
    editor->show();
    selector().setFocus();
    QTest::keyClick(&selector(), Qt::Key_Down);
    ASSERT_EQ(selector().currentIndex(), 1);
    // Once a row is picked, the current value comes from the to-be-written column, here the
    // generation 2 defaults, and no longer from the image the panel handed over.
    const std::uint8_t row1 = (*GetParam().gen2)[1];
    EXPECT_EQ(text(id::kCurrentValue), QString::fromStdString(formatRegisterByte(row1)));
    EXPECT_EQ(text(id::kCurrentBinary), QString::fromStdString(FormatBinary(row1)));
}

TEST_P(RegisterEditorTest, DefaultButtonsReplaceTheWholeColumnAndSendNothing)
{
    const EditorCase& c = GetParam();
    // Makes row 4 the selected one and 0x5A the current value, so the checks below can tell a
    // refreshed label from one left alone.
    setValue(4, "5A");
    const QString current = text(id::kCurrentValue);

    click(id::kGen3Defaults);
    EXPECT_EQ(editor->toBeWritten(), *c.gen3);
    EXPECT_EQ(toBeWrittenColumn(), shown(*c.gen3));
    EXPECT_EQ(text(id::kToBeWrittenChecksum), c.gen3Checksum);
    EXPECT_EQ(text(id::kCurrentValue), current); // until the selection changes or Set
    EXPECT_EQ(selector().currentIndex(), 4);

    click(id::kGen2Defaults);
    EXPECT_EQ(editor->toBeWritten(), *c.gen2);
    EXPECT_EQ(text(id::kToBeWrittenChecksum), c.gen2Checksum);
    // Loading defaults touches only the to-be-written column; the readout keeps the panel's first
    // row.
    EXPECT_EQ(text(id::readoutCell(0)), "0x10");
    EXPECT_TRUE(owner.sent.empty());
}

TEST_P(RegisterEditorTest, TransferSendsTheWholeColumnEveryTime)
{
    const EditorCase& c = GetParam();
    click(id::kTransfer);
    setValue(14, "c3");
    click(id::kTransfer);
    click(id::kGen3Defaults);
    click(id::kTransfer);

    // The second transfer differs from the first only in row 14, the last one that can be written,
    // yet all 15 rows are sent again.
    SendImage changed = *c.gen2;
    changed[14] = 0xC3;
    EXPECT_EQ(owner.sent, (std::vector<SendImage>{*c.gen2, changed, *c.gen3}));
    EXPECT_EQ(owner.reads, 0);
    EXPECT_EQ(toBeWrittenColumn(), shown(*c.gen3));
}

TEST_P(RegisterEditorTest, ReadArrayShowsTheRowsTheOwnerHandsBack)
{
    RowImage readBack{};
    readBack.fill(0xFF);
    // Runs inside the click on the read button, so the rows are on display when click() returns.
    // The capture is by reference, so the change to row 15 further down reaches the second read
    // without a new callback.
    owner.onRead = [&] { editor->ShowReadout(readBack); };
    click(id::kReadArray);
    EXPECT_EQ(owner.reads, 1);
    EXPECT_EQ(text(id::readoutCell(0)), "0xFF");
    EXPECT_EQ(text(id::readoutCell(15)), "0xFF");
    // Fifteen rows of 0xFF add up to 0xEF1, of which the low byte is shown.
    EXPECT_EQ(text(id::kReadoutChecksum), "F1");

    // Row 15 is shown but not summed.
    readBack[15] = 0x00;
    click(id::kReadArray);
    EXPECT_EQ(text(id::readoutCell(15)), "0x00");
    EXPECT_EQ(text(id::kReadoutChecksum), "F1");
    // A read that brings nothing back leaves the column as it was.
    owner.onRead = nullptr;
    click(id::kReadArray);
    EXPECT_EQ(text(id::readoutCell(15)), "0x00");
    EXPECT_EQ(toBeWrittenColumn(), shown(*GetParam().gen2));
}

TEST_P(RegisterEditorTest, EnterInTheEditClosesWithoutStoringOrSending)
{
    editor->show();
    edit().setFocus();
    // The edit opens with "00" and takes two characters, so the old text must be selected for the
    // typed keys to replace it.
    edit().selectAll();
    QTest::keyClicks(&edit(), "9c");
    QTest::keyClick(&edit(), Qt::Key_Return);

    // Return triggers the default button, which is Exit, and not "Set". The typed 9c is therefore
    // dropped without being checked or stored.
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(editor->toBeWritten(), *GetParam().gen2);
    EXPECT_TRUE(owner.sent.empty());
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_P(RegisterEditorTest, ColumnsAndChecksumsSitWhereTheDialogPlacesThem)
{
    // The Tx dialog has its columns and checksums 6 dialog units lower than the Rx dialog, while
    // the Exit and Transfer buttons sit at the same place in both. Rows are 16 units apart, so
    // to-be-written row 14 is at 93 + 224 = 317 for Rx and 323 for Tx.
    const int drop = GetParam().chip == eCT_TX ? 6 : 0;
    const auto at = [&](int cell) { return editor->widget(cell)->geometry().topLeft(); };
    // Positions go through the same conversion as a whole rectangle, so they round the same way;
    // the 1 by 1 size is only a filler.
    const auto px = [](int x, int y) { return dialogUnitsToPixels(QRect(x, y, 1, 1)).topLeft(); };
    EXPECT_EQ(at(id::toBeWrittenCell(0)), px(188, 93 + drop));
    EXPECT_EQ(at(id::toBeWrittenCell(14)), px(188, 93 + 14 * 16 + drop));
    EXPECT_EQ(at(id::readoutCell(15)), px(297, 92 + 15 * 16 + drop));
    EXPECT_EQ(at(id::kToBeWrittenChecksum), px(189, 360 + drop));
    EXPECT_EQ(at(id::kReadoutChecksum), px(297, 360 + drop));
    EXPECT_EQ(at(id::kExit), px(354, 7));
    EXPECT_EQ(at(id::kTransfer), px(155, 59));
    EXPECT_TRUE(editor->control<QPushButton>(id::kExit)->isDefault());
}

// Each text in its colour on its control's background, as the theme's palette gives them.
TEST_P(RegisterEditorTest, EveryTextStandsOutInEachTheme)
{
    for (const Theme theme : kThemes) {
        applyTheme(theme);
        int texts = 0;
        for (const QWidget* control : editor->findChildren<QWidget*>()) {
            const bool drawsText =
                qobject_cast<const QLabel*>(control) || qobject_cast<const QLineEdit*>(control) ||
                qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QComboBox*>(control) ||
                qobject_cast<const QGroupBox*>(control);
            if (!drawsText || !control->isEnabled())
                continue; // greyed-out text need not stand out
            ++texts;
            const QPalette& palette = control->palette();
            // The colour group is named outright, so the result does not depend on whether the
            // window is active while the test runs.
            EXPECT_GE(contrastRatio(palette.color(QPalette::Active, control->foregroundRole()),
                                    palette.color(QPalette::Active, control->backgroundRole())),
                      4.5)
                << themeWord(theme) << " " << control->metaObject()->className() << " "
                << control->accessibleName().toStdString();
        }
        // Keeps the test from passing without having checked anything, should the search above
        // find no controls.
        EXPECT_GT(texts, 40);
    }
    // The theme applies to the whole application, so it is put back for the tests that follow.
    applyTheme(Theme::System);
}

INSTANTIATE_TEST_SUITE_P(BothChips, RegisterEditorTest, ::testing::ValuesIn(kEditors), CaseName{});

TEST(RunRegisterEditor, PointsAtTheOpenEditorOfTheChipsClassOnlyWhileItRuns)
{
    for (ChipType chip : {eCT_RX, eCT_TX}) {
        RecordingOwner owner;
        ScriptedPrompter prompter;
        RegisterEditor* open = nullptr;
        bool sawEditor = false;
        // Queued before the editor opens, because runRegisterEditor returns only after the editor
        // has closed. The timer fires in the dialog's own event loop, and the click on Exit ends
        // that loop. The captured locals are still alive then.
        QTimer::singleShot(0, [&] {
            ASSERT_NE(open, nullptr);
            sawEditor = chip == eCT_TX ? qobject_cast<TxRegDlg*>(open) != nullptr
                                       : qobject_cast<CRxRegDlg*>(open) != nullptr;
            EXPECT_TRUE(open->isModal());
            open->control<QPushButton>(id::kTransfer)->click();
            open->control<QPushButton>(id::kExit)->click();
        });
        runRegisterEditor(chip, owner, kPanelImage, kPanelReadout, prompter, nullptr, open);

        EXPECT_TRUE(sawEditor) << chip;
        EXPECT_EQ(open, nullptr);
        // The transfer carries the generation 2 defaults the editor opens with, not the
        // kPanelImage passed in.
        EXPECT_EQ(owner.sent, (std::vector<SendImage>{factoryDefaults(chip, BoardGeneration::Gen2)}));
    }
}

} // namespace
} // namespace pelmora::test
