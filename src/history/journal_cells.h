// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

class QTableWidget;
class QWidget;

namespace pelmora {

// A read-only table of whole rows, as tall as their text at any zoom, the
// column `stretched` taking the room the others leave: the history's
// changes, the fields a board lost.
[[nodiscard]] QTableWidget* journalTable(const QStringList& headers, int stretched, QWidget* parent);

// Fills one row with texts; numbers (a text that is one) are set right.
void setJournalRow(QTableWidget& table, int row, const QStringList& texts);

} // namespace pelmora
