// SPDX-License-Identifier: MIT
// The panel's settings table: lists with their slider groups and radio pairs.
#include "board_panel.h"

#include "ui/trackbar.h"

#include <QComboBox>
#include <QRadioButton>
#include <QStringList>

namespace pelmora {
namespace {

// Moves the panel's settings between the field block and the controls; a table entry is a list
// with its trackbar, a radio pair or the synthesizer. Overloaded merges one lambda per kind into a
// single visitor, so std::visit picks the handler by the type the entry holds. Showing goes from
// field to control, while applyList goes from control to field and ends in a commit. listWith and
// radiosWith lead from a control id back to its entry.
template <class... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

QStringList labelsOf(ListTable table)
{
    QStringList labels;
    for (const ListEntry& entry : table)
        labels << QString::fromLatin1(entry.label);
    return labels;
}

} // namespace

void BoardPanel::bindSetting(const PanelSetting& setting)
{
    // The synthesizer entry binds nothing here, because bindSynth attaches those controls.
    std::visit(Overloaded{
                   [&](const ListSetting& s) {
                       s.group->bind(this, control<Trackbar>(s.trackbar), control<QComboBox>(s.list),
                                     labelsOf(s.table), s.inverted, s.tickSpacing);
                   },
                   [&](const RadioPair& pair) {
                       setRadioChecked(pair.on, false);
                       setRadioChecked(pair.off, true);
                   },
                   [](SynthSettings) {},
               },
               setting);
}

void BoardPanel::showSetting(const PanelSetting& setting, OtherPanel other)
{
    std::visit(Overloaded{
                   [&](const ListSetting& s) { showList(s); },
                   [&](const RadioPair& pair) { showRadios(pair); },
                   [&](SynthSettings) {
                       DetectPlan(other);
                       showSynthBand();
                   },
               },
               setting);
}

// A code without an entry leaves list and trackbar as they were; the field
// keeps the code, so the next commit sends it back unchanged.
void BoardPanel::showList(const ListSetting& s)
{
    // A setting spread over two fields is looked up by both codes, one with a single field by its
    // first code only.
    const std::optional<int> index =
        findEntry(s.table, *s.field, s.secondField ? std::optional(*s.secondField) : std::nullopt);
    if (!index) {
        if (s.invalidMessage)
            message(s.invalidMessage);
        return;
    }
    auto* list = control<QComboBox>(s.list);
    list->setCurrentIndex(*index);
    // The trackbar takes the index the list reports after the change, so the two cannot show
    // different entries.
    s.group->SelectIndex(list->currentIndex());
}

void BoardPanel::showRadios(const RadioPair& pair)
{
    // Only 1 counts as on: a field holding 2 shows as off, and the field itself is not changed.
    const bool on = *pair.field == 1;
    setRadioChecked(pair.on, on);
    setRadioChecked(pair.off, !on);
}

void BoardPanel::applyList(const ListSetting& s)
{
    const int index = control<QComboBox>(s.list)->currentIndex();
    // With nothing selected the index is -1; the fields stay as they are and nothing is committed.
    if (index < 0 || index >= static_cast<int>(s.table.size()))
        return;
    const ListEntry& entry = s.table[static_cast<std::size_t>(index)];
    *s.field = entry.code;
    // Both codes are in place before the commit, so one commit carries the whole setting.
    if (s.secondField)
        *s.secondField = entry.secondCode;
    CommitFields();
}

const ListSetting* BoardPanel::listWith(int id) const
{
    for (const PanelSetting& setting : m_settings) {
        // get_if gives null for the other kinds of entry, so the pointer is tested before the ids
        // are compared.
        const auto* s = std::get_if<ListSetting>(&setting);
        if (s && (s->list == id || s->trackbar == id))
            return s;
    }
    return nullptr;
}

const RadioPair* BoardPanel::radiosWith(int id) const
{
    for (const PanelSetting& setting : m_settings) {
        const auto* pair = std::get_if<RadioPair>(&setting);
        if (pair && (pair->on == id || pair->off == id))
            return pair;
    }
    return nullptr;
}

} // namespace pelmora
