// SPDX-License-Identifier: MIT
#pragma once

#include "ui/template_dialog.h"

#include <QStringList>

class QTableWidget;

namespace pelmora {

// Builds the control `id` of a window's template as a read-only table of
// whole rows, as tall as their text at any zoom, the column `stretched`
// taking the room the others leave: the history's changes, the fields a
// board lost.
[[nodiscard]] TemplateDialog::CustomControlFactory journalTable(int id, QStringList headers, int stretched);

// Fills one row with texts; numbers (a text that is one) are set right.
void setJournalRow(QTableWidget& table, int row, const QStringList& texts);

} // namespace pelmora
