// SPDX-License-Identifier: MIT
#include "widgets/slider_group.h"

#include "ui/trackbar.h"

#include <QComboBox>

namespace pelmora {

bool CSliderGroup::bind(QWidget* owner, Trackbar* slider, QComboBox* combo, const QStringList& labels,
                        bool inverted, int tickSpacing)
{
    if (!slider || !combo)
        return false;
    // Five labels give positions 0 .. 4. The range has to be set before attach, which copies it
    // into the bounds that SelectIndex checks.
    slider->setRange(0, static_cast<int>(labels.size()) - 1);
    if (tickSpacing > 0)
        slider->setTickSpacing(tickSpacing);
    attach(owner, slider, combo, inverted);
    fillList(*combo, labels);
    return SelectIndex(0);
}

bool CSliderGroup::attach(QWidget* owner, Trackbar* slider, QComboBox* combo, bool inverted)
{
    if (!slider || !combo)
        return false;
    m_owner = owner;
    m_slider = slider;
    m_combo = combo;
    m_minPos = slider->minimum();
    m_maxPos = slider->maximum();
    m_inverted = inverted;
    m_attached = true;
    slider->setValueFill(!inverted);
    return true;
}

bool CSliderGroup::SelectIndex(int index)
{
    if (!m_attached || index < m_minPos || index > m_maxPos)
        return false;
    // Inverted over 0 .. 4, index 1 puts the trackbar at 0 + 4 - 1 = 3, and SyncComboToSlider
    // turns 3 back into index 1.
    m_slider->setValue(mirrored(index));
    return SyncComboToSlider();
}

bool CSliderGroup::SyncComboToSlider()
{
    if (!m_attached)
        return false;
    m_combo->setCurrentIndex(mirrored(m_slider->value()));
    return true;
}

bool CSliderGroup::setMaxPos(int maxPos)
{
    if (!m_attached)
        return false;
    m_slider->setRange(m_minPos, maxPos);
    // The maximum also takes part in mirrored(), so on an inverted group position 3 means index 1
    // under a maximum of 4 but index 3 under 6. The list's selection is not moved here.
    m_maxPos = maxPos;
    return true;
}

void fillList(QComboBox& combo, const QStringList& labels)
{
    combo.clear();
    combo.addItems(labels);
    combo.setCurrentIndex(-1);
}

} // namespace pelmora
