// SPDX-License-Identifier: MIT
#include "history/journal_cells.h"

#include <QHeaderView>
#include <QTableWidget>

namespace pelmora {

// Builds and fills the tables of the journal windows. journalTable returns a factory, not a
// widget: it is called with a control's spec while a dialog is built, and keeps its own id,
// headers and stretched until then. For another control's id it returns null. The table starts
// without rows, so callers set the row count before they pass rows to setJournalRow.
TemplateDialog::CustomControlFactory journalTable(int id, QStringList headers, int stretched)
{
    return
        [id, headers = std::move(headers), stretched](const ControlSpec& entry, QWidget* parent) -> QWidget* {
            if (entry.id != id)
                return nullptr;
            auto* table = new QTableWidget(0, int(headers.size()), parent);
            table->setHorizontalHeaderLabels(headers);
            table->setEditTriggers(QAbstractItemView::NoEditTriggers);
            table->setSelectionBehavior(QAbstractItemView::SelectRows);
            table->setSelectionMode(QAbstractItemView::SingleSelection);
            table->setWordWrap(false);
            table->verticalHeader()->hide();
            // Lets row heights follow the text instead of staying at a fixed size.
            table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
            for (int column = 0; column < headers.size(); ++column)
                table->horizontalHeader()->setSectionResizeMode(
                    column, column == stretched ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
            return table;
        };
}

void setJournalRow(QTableWidget& table, int row, const QStringList& texts)
{
    for (int column = 0; column < texts.size(); ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        // toLongLong accepts only a text that is a whole number from end to end: "42" is set
        // right, while "42 dB" and "4.2" stay left.
        bool number = false;
        (void)texts[column].toLongLong(&number);
        if (number)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table takes ownership of the item and deletes the one it replaces, so rows can be
        // filled again.
        table.setItem(row, column, item);
    }
}

} // namespace pelmora
