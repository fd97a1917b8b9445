// SPDX-License-Identifier: MIT
#include "regedit/register_editor_template.h"

#include <QString>

namespace pelmora {
namespace {

using K = ControlKind;
using F = ControlFlag;

// With cells 13 units high, this pitch leaves 3 units between rows.
constexpr int kRowPitch = 16;
constexpr int kCellWidth = 42;
constexpr int kCellHeight = 13;
constexpr int kLabelWidth = 37;
constexpr int kLabelHeight = 8;
constexpr int kLabelDrop = 3; // a label's text level with its cell's

// One column of byte cells with its group box and checksum. The coordinates are those before the
// variant's drop is added, so one constant serves both editors.
struct Column {
    const char* title;
    int boxX, boxY, boxW, boxH;
    int cellX, firstCellY;
    // 15 for the image to be written, 16 for the readout.
    std::size_t rows;
    // A function and not a first id, because the To Be Written ids have a gap: row 1 is 1079 while
    // row 2 is 1010.
    int (*cellId)(std::size_t row);
    int checksumX;
    int checksumId;
};

// Both columns as the receiver's editor places them.
constexpr Column kToBeWritten{.title = "To Be Written",
                              .boxX = 145,
                              .boxY = 79,
                              .boxW = 95,
                              .boxH = 266,
                              .cellX = 188,
                              .firstCellY = 93,
                              .rows = kRowCount,
                              .cellId = regedit_id::toBeWrittenCell,
                              .checksumX = 189,
                              .checksumId = regedit_id::kToBeWrittenChecksum};
constexpr Column kReadout{.title = "Readout",
                          .boxX = 253,
                          .boxY = 78,
                          .boxW = 91,
                          .boxH = 275,
                          .cellX = 297,
                          .firstCellY = 92,
                          .rows = kRowImageSize,
                          .cellId = regedit_id::readoutCell,
                          .checksumX = 297,
                          .checksumId = regedit_id::kReadoutChecksum};
// Shared by both columns and below both boxes, which end at 345 and 353 before the drop.
constexpr int kChecksumY = 360;

// Appends the box, then a label and a value cell for each row, then the checksum pair. The drop is
// added to every y and to no x or size, so a column moves as a whole.
void addColumn(std::vector<ControlSpec>& controls, const Column& column, int drop)
{
    const QString title = QString::fromLatin1(column.title);
    controls.push_back({-1, K::GroupBox, title, column.boxX, column.boxY + drop, column.boxW, column.boxH});
    // The 37 unit labels fit between here and the cells: for To Be Written they run from 150 to
    // 187, and the cells start at 188.
    const int labelX = column.boxX + 5;
    for (std::size_t row = 0; row < column.rows; ++row) {
        // Row 14 of To Be Written without a drop is at 93 + 14 * 16 = 317 and ends at 330, inside
        // the box that ends at 345. A further row or a larger pitch needs a taller box.
        const int y = column.firstCellY + drop + static_cast<int>(row) * kRowPitch;
        const QString name = QString("Byte %1:").arg(row);
        // The id -1 marks a label nobody looks up, and it keeps frameValueCells from framing it.
        controls.push_back({-1, K::StaticText, name, labelX, y + kLabelDrop, kLabelWidth, kLabelHeight});
        // The cell starts empty and is filled by id later. The last text tells equal rows of the
        // two columns apart, as in "Readout Byte 3:" and "To Be Written Byte 3:".
        controls.push_back({column.cellId(row), K::StaticText, "", column.cellX, y, kCellWidth, kCellHeight,
                            F::AlignCenter, 0, title + " " + name});
    }
    const int y = kChecksumY + drop;
    controls.push_back({-1, K::StaticText, "CheckSum:", labelX, y + kLabelDrop, kLabelWidth, kLabelHeight});
    controls.push_back({column.checksumId, K::StaticText, "", column.checksumX, y, kCellWidth, kCellHeight,
                        F::AlignCenter, 0, title + " CheckSum:"});
}

} // namespace

const RegisterEditorVariant& registerEditorVariant(ChipType chip)
{
    // Static storage matters: the function returns a reference and RegisterEditor keeps it for its
    // whole life. The last number is the column drop, 0 here and 6 for the transmitter.
    static constexpr RegisterEditorVariant kRx{
        eCT_RX, 129, "Rx Registers", 411, 404, regedit_id::kRxRowSelector, 0};
    static constexpr RegisterEditorVariant kTx{
        eCT_TX, 130, "Tx Registers", 408, 420, regedit_id::kTxRowSelector, 6};
    // Any chip type other than eCT_TX gets the receiver's variant.
    return chip == eCT_TX ? kTx : kRx;
}

// Builds a new template on each call. The editor's constructor calls it twice, once to create the
// controls and once to find the value cells, so equal variants must give equal ids.
DialogTemplate registerEditorTemplate(const RegisterEditorVariant& variant)
{
    namespace id = regedit_id;
    DialogTemplate dialog{variant.dialogId,
                          QString::fromLatin1(variant.caption),
                          variant.width,
                          variant.height,
                          false,
                          true,
                          true,
                          {}};
    auto& c = dialog.controls;
    // This assignment replaces the whole list, so it has to come before the addColumn calls, which
    // append to it. Only the selector's id differs between the two editors here.
    c = {
        {id::kExit, K::DefaultPushButton, "Exit", 354, 7, 50, 14},
        {variant.selectorId, K::DropDownList, "", 25, 24, 106, 150, {}, 0, "Byte"},
        {-1, K::StaticText, "Current HEX Value:", 140, 9, 68, 8},
        {id::kCurrentValue, K::StaticText, "", 141, 24, 58, 13, F::AlignCenter, 0, "Current HEX Value:"},
        {id::kCurrentBinary, K::StaticText, "00000000", 141, 41, 58, 13, F::AlignCenter, 0,
         "Current binary value"},
        {-1, K::StaticText, "New HEX Value:", 210, 9, 55, 8},
        {id::kNewHexValue, K::Edit, "00", 211, 24, 46, 13, F::AlignCenter, id::kNewHexMaxLength,
         "New HEX Value:"},
        {id::kNewBinary, K::StaticText, "00000000", 211, 41, 46, 13, F::AlignCenter, 0, "New binary value"},
        {id::kSet, K::PushButton, "Set", 264, 23, 50, 14},
        {-1, K::GroupBox, "Default Values", 12, 60, 123, 57},
        {id::kGen2Defaults, K::PushButton, "Gen II Default Factory Values", 19, 78, 113, 14},
        {id::kGen3Defaults, K::PushButton, "Gen III Default Factory Values", 19, 92, 113, 14},
        {id::kTransfer, K::PushButton, "Transfer", 155, 59, 84, 14},
        {id::kReadArray, K::PushButton, "Read Array", 258, 59, 82, 15},
    };
    // Only the columns and their checksums take the drop; the controls above stay put. For the
    // transmitter the checksum cells sit at 360 + 6 = 366 and end at 379, within its height of
    // 420.
    addColumn(c, kToBeWritten, variant.columnDrop);
    addColumn(c, kReadout, variant.columnDrop);
    dialog.name = variant.chip == eCT_TX ? QStringLiteral("tx-registers") : QStringLiteral("rx-registers");
    return dialog;
}

} // namespace pelmora
