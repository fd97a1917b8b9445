// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

namespace pelmora {

class Trackbar;

// Keeps a trackbar and a drop-down list on the same list index. The group
// knows nothing of the settings; its panel owns both controls and maps the
// list's selection to a register code. Everything it sets is set from code,
// so no panel handler runs because of it.
class CSliderGroup {
public:
    CSliderGroup() = default;
    CSliderGroup(const CSliderGroup&) = delete;
    CSliderGroup& operator=(const CSliderGroup&) = delete;
    virtual ~CSliderGroup() = default;

    // The whole binding a panel does at start-up: trackbar range 0 .. N - 1,
    // ticks every `tickSpacing` positions (0 keeps the trackbar's), the list
    // filled with the N labels, index 0 selected on both.
    bool bind(QWidget* owner, Trackbar* slider, QComboBox* combo, const QStringList& labels, bool inverted,
              int tickSpacing = 0);
    // Records the controls and reads the trackbar's range back as it is now;
    // for panels that fill the list or place the trackbar themselves.
    bool attach(QWidget* owner, Trackbar* slider, QComboBox* combo, bool inverted);

    // Moves the trackbar to the index and the list after it; false, touching
    // nothing, for an index outside minPos .. maxPos (also -1, no selection).
    bool SelectIndex(int index);
    // Selects the list entry at the trackbar's position.
    bool SyncComboToSlider();
    // A panel that refills the list with another number of entries: the
    // trackbar's range and maxPos both end at `maxPos`; the trackbar keeps
    // its position where it still fits.
    bool setMaxPos(int maxPos);

    [[nodiscard]] bool attached() const { return m_attached; }
    [[nodiscard]] QWidget* owner() const { return m_owner; }
    [[nodiscard]] int minPos() const { return m_minPos; }
    [[nodiscard]] int maxPos() const { return m_maxPos; }
    [[nodiscard]] bool inverted() const { return m_inverted; }

private:
    // The same arithmetic turns an index into a position and back.
    [[nodiscard]] int mirrored(int value) const { return m_inverted ? m_minPos + m_maxPos - value : value; }

    bool m_attached = false;
    QWidget* m_owner = nullptr;
    Trackbar* m_slider = nullptr;
    QComboBox* m_combo = nullptr;
    int m_minPos = 0;
    int m_maxPos = 0;
    bool m_inverted = false;
};

// Empties the list and fills it in order, leaving nothing selected (Qt
// selects the first entry added to an empty list).
void fillList(QComboBox& combo, const QStringList& labels);

} // namespace pelmora
