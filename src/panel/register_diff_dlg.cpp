// SPDX-License-Identifier: MIT
#include "register_diff_dlg.h"

#include "profile_files.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace pelmora {
namespace {

// The reference list, in order; the last entry asks for a profile file.
constexpr const char* kReferences[] = {"Factory image", "Gen II default image", "Gen III default image",
                                       "Profile..."};
// Index of "Profile..." in kReferences. It has to move with that entry, because onListActivated
// asks for a file at exactly this index.
constexpr int kProfileEntry = 3;

// The list and the table are built ahead of the others because they carry a label as well, which
// the short brace form leaves unset.
DialogTemplate diffTemplate(ChipType chip)
{
    using K = ControlKind;
    ControlSpec list{RegisterDiffDlg::kReferenceList, K::DropDownList, "", 48, 7, 120, 60};
    list.label = QStringLiteral("Reference");
    ControlSpec table{RegisterDiffDlg::kTable, K::Custom, "", 7, 40, 226, 120};
    table.label = QStringLiteral("Differences");
    return {0,
            chip == eCT_RX ? QStringLiteral("Rx Register Diff") : QStringLiteral("Tx Register Diff"),
            240,
            185,
            false,
            true,
            true,
            {
                {-1, K::StaticText, "Reference:", 7, 9, 40, 8},
                list,
                {RegisterDiffDlg::kSummary, K::StaticText, "", 7, 26, 226, 8},
                table,
                {TemplateDialog::kCommandOk, K::DefaultPushButton, "Close", 183, 165, 50, 14},
            },
            chip == eCT_RX ? QStringLiteral("rx-register-diff") : QStringLiteral("tx-register-diff")};
}

// Handed to TemplateDialog to make the custom control; null means that the entry is not one made
// here.
QWidget* createTable(const ControlSpec& entry, QWidget* parent)
{
    if (entry.id != RegisterDiffDlg::kTable)
        return nullptr;
    // Starts without rows; compareWith sets their number for each comparison.
    auto* table = new QTableWidget(0, 4, parent);
    table->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Value"),
                                      QStringLiteral("Reference"), QStringLiteral("Rows")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    // Rows as tall as their text, at whatever zoom.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The field names take whatever width is left over, while the other three columns stay as wide
    // as their contents.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 4; ++column)
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    return table;
}

// The item has no owner until setItem gives it to the table, which then deletes it.
QTableWidgetItem* cell(const QString& text, bool number)
{
    auto* item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

// The template reads the chip from the argument, as m_live is not yet constructed when the base
// class is.
RegisterDiffDlg::RegisterDiffDlg(const BoardProfile& live, ProfileFiles& profiles, QWidget* owner)
    : TemplateDialog(diffTemplate(live.chip), owner, createTable), m_live(live), m_profiles(profiles)
{
    auto* list = control<QComboBox>(kReferenceList);
    for (const char* reference : kReferences)
        list->addItem(QString::fromLatin1(reference));
    // Entry 0, the initial m_referenceIndex and the factory reference compared below have to name
    // the same thing.
    list->setCurrentIndex(0);
    control<QLabel>(kSummary)->setAccessibleDescription(QStringLiteral("Comparison"));
    compareWith(factoryReference(m_live.chip));
}

// Entry 0 is the factory image, 1 and 2 are the generation images and 3 asks for a file. Other
// controls' ids go on to the base class.
void RegisterDiffDlg::onListActivated(int id, int index)
{
    if (id != kReferenceList)
        return TemplateDialog::onListActivated(id, index);
    auto* list = control<QComboBox>(kReferenceList);
    if (index == kProfileEntry) {
        const std::optional<ProfileFiles::Chosen> chosen =
            m_profiles.chooseBoardProfile(this, m_live.chip, QStringLiteral("Compare with Profile"));
        if (!chosen) {
            list->setCurrentIndex(m_referenceIndex); // the table still shows that one
            return;
        }
        // Only the file's name, without its folder, becomes the reference's name in the summary.
        compareWith(profileReference(chosen->profile, QFileInfo(chosen->file).fileName().toStdString()));
    } else if (index == 0) {
        compareWith(factoryReference(m_live.chip));
    } else {
        compareWith(
            generationReference(m_live.chip, index == 1 ? BoardGeneration::Gen2 : BoardGeneration::Gen3));
    }
    // Set only once a comparison has been made, so after a cancelled choice it still names the
    // entry that the table shows.
    m_referenceIndex = index;
}

void RegisterDiffDlg::setLive(const BoardProfile& live)
{
    // Rows and autoBand are what the comparison takes from the live settings besides the chip, so
    // if both are equal the table is left alone.
    if (live.rows == m_live.rows && live.autoBand == m_live.autoBand)
        return;
    m_live = live;
    // Passes a copy, because compareWith assigns its argument to m_reference and would otherwise
    // assign that member to itself.
    compareWith(RegisterReference(m_reference));
}

// Keeps the reference so that setLive can compare with it again, then rebuilds the summary and the
// table from the same list of differences.
void RegisterDiffDlg::compareWith(const RegisterReference& reference)
{
    m_reference = reference;
    m_differences = registerDiff(m_live.chip, m_live.rows, m_live.autoBand, reference);
    const QString name = QString::fromStdString(reference.name);
    // For five differences the text begins "5 differences from the". The count is put in before
    // the name, so a "%1" within a file's name is not taken for a place to fill.
    control<QLabel>(kSummary)->setText(
        m_differences.empty() ? QStringLiteral("No differences from the %1.").arg(name)
        : m_differences.size() == 1
            ? QStringLiteral("1 difference from the %1:").arg(name)
            : QStringLiteral("%1 differences from the %2:").arg(m_differences.size()).arg(name));
    auto* table = control<QTableWidget>(kTable);
    // Fewer rows than before drops the surplus ones with their items; in the rows that remain,
    // setItem replaces and deletes the old items.
    table->setRowCount(static_cast<int>(m_differences.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        const FieldDifference& difference = m_differences[static_cast<std::size_t>(row)];
        table->setItem(row, 0, cell(QString::fromStdString(difference.field), false));
        table->setItem(row, 1, cell(QString::number(difference.value), true));
        table->setItem(row, 2, cell(QString::number(difference.reference), true));
        table->setItem(row, 3, cell(QString::fromStdString(rowsText(difference)), false));
    }
}

} // namespace pelmora
