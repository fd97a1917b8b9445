// SPDX-License-Identifier: MIT
// The synthesizer controls: channel plans, frequency, band, automatic band
// and what this panel tells the Sync link.
#include "board_panel.h"

#include "panel/panel_sync.h"
#include "ui/trackbar.h"

#include <QComboBox>
#include <QRadioButton>
#include <QStringList>

namespace pelmora {
namespace {

// In PlanId order.
constexpr int kPlanRadios[kPlanCount] = {panel_id::kPlanWiGig, panel_id::kPlan11aj, panel_id::kPlan540MHz,
                                         panel_id::kPlan500MHz};

} // namespace

// The enum value is the array index, so the PlanId values must run from 0 to kPlanCount - 1 in the
// order of kPlanRadios.
int planRadio(PlanId planId)
{
    return kPlanRadios[static_cast<std::size_t>(planId)];
}

// Searches the plans for the one whose radio has this id. An id that is no plan radio gives
// nothing, so other control ids can be passed in too.
std::optional<PlanId> planOfRadio(int id)
{
    for (const ChannelPlan& plan : channelPlans())
        if (planRadio(plan.id) == id)
            return plan.id;
    return std::nullopt;
}

void BoardPanel::bindSynth()
{
    const BoardPanelIds& ids = m_traits.ids;
    auto* freqTrackbar = control<Trackbar>(ids.synthFreqTrackbar);
    // A starting range only: SelectPlan below sets the maximum to the plan's channel count minus
    // one. It works through the slider group, so the group is attached first.
    freqTrackbar->setRange(0, 3);
    if (m_traits.synthFreqTicks > 0)
        freqTrackbar->setTickSpacing(m_traits.synthFreqTicks);
    m_synthFreqGroup.attach(this, freqTrackbar, control<QComboBox>(panel_id::kSynthFreqList), false);
    SelectPlan(PlanId::WiGig);
    *m_synth.autoBand = 1;

    // The band list starts with nothing selected; Normal mode keeps it disabled.
    auto* bandList = control<QComboBox>(ids.synthBandList);
    QStringList bands;
    for (const ListEntry& entry : kSynthBandTable)
        bands << QString::fromLatin1(entry.label);
    fillList(*bandList, bands);
    auto* bandTrackbar = control<Trackbar>(ids.synthBandTrackbar);
    // Trackbar positions are list indexes, so the last position is the table size minus one.
    bandTrackbar->setRange(0, static_cast<int>(kSynthBandTable.size()) - 1);
    m_synthBandGroup.attach(this, bandTrackbar, bandList, false);
    showAutoBand(true);
}

PlanId BoardPanel::checkedPlan() const
{
    // The radios themselves hold the current plan; no member keeps a copy that would have to be
    // updated with them.
    for (const ChannelPlan& plan : channelPlans())
        if (control<QRadioButton>(planRadio(plan.id))->isChecked())
            return plan.id;
    return PlanId::WiGig; // none checked
}

// More than a lookup: it also fits the trackbar's range to the checked plan, so a plan with four
// channels gives a maximum position of 3.
const ChannelPlan& BoardPanel::PlanTable()
{
    const ChannelPlan& plan = planTable(checkedPlan());
    m_synthFreqGroup.setMaxPos(static_cast<int>(plan.channels.size()) - 1);
    control<Trackbar>(m_traits.ids.synthFreqTrackbar)->update();
    return plan;
}

// The list shows the plan's first channel; the trackbar keeps its position
// as far as the new range allows, and the chip its frequency.
void BoardPanel::SelectPlan(PlanId planId)
{
    // From here on checkedPlan() reports this plan, and PlanTable(), which relies on it, agrees
    // with the list filled below.
    setRadioChecked(planRadio(planId), true);
    const ChannelPlan& plan = planTable(planId);
    QStringList labels;
    for (const Channel& channel : plan.channels)
        labels << QString::fromLatin1(channel.label);
    auto* list = control<QComboBox>(panel_id::kSynthFreqList);
    fillList(*list, labels);
    m_synthFreqGroup.setMaxPos(static_cast<int>(plan.channels.size()) - 1);
    list->setCurrentIndex(0);
    control<Trackbar>(m_traits.ids.synthFreqTrackbar)->update();
}

int BoardPanel::listedChannel() const
{
    return control<QComboBox>(panel_id::kSynthFreqList)->currentIndex();
}

void BoardPanel::followChannel(PlanId planId, int index)
{
    SelectPlan(planId);
    // Must come after SelectPlan, which refills the list and selects its first entry. The channel
    // then goes out through sendListedChannel, because onSynthFreqListChanged would report it to
    // the Sync link again.
    control<QComboBox>(panel_id::kSynthFreqList)->setCurrentIndex(index);
    sendListedChannel();
}

// Takes the listed channel's frequency code into the field block and commits. In Normal mode the
// channel's band goes with it, by way of the band list; in Override mode the band field is left
// alone. Without a valid selection no field changes and nothing is committed.
void BoardPanel::CommitSynthFreq()
{
    const int index = control<QComboBox>(panel_id::kSynthFreqList)->currentIndex();
    const ChannelPlan& plan = PlanTable();
    if (index < 0 || index >= static_cast<int>(plan.channels.size()))
        return;
    const Channel& channel = plan.channels[static_cast<std::size_t>(index)];
    *m_synth.synthFreq = channel.code;
    if (control<QRadioButton>(panel_id::kOverride)->isChecked()) {
        CommitFields(); // the band stays as the user set it
        return;
    }
    *m_synth.synthBand = channel.band;
    auto* bandList = control<QComboBox>(m_traits.ids.synthBandList);
    // The band value serves as a list index here, and commitSynthBand then reads the code back
    // from that row. This relies on row n of kSynthBandTable standing for band n.
    bandList->setCurrentIndex(*m_synth.synthBand);
    m_synthBandGroup.SelectIndex(bandList->currentIndex());
    commitSynthBand();
    // No field has changed since the commit in commitSynthBand, so this one repeats it for the
    // boards whose traits ask for that.
    if (m_traits.commitAgainAfterBand)
        CommitFields();
}

// The band step: the band list's selection into the field, then commit.
void BoardPanel::commitSynthBand()
{
    const int index = control<QComboBox>(m_traits.ids.synthBandList)->currentIndex();
    // Without a selection the band field keeps its value, but the commit below still takes place.
    if (index >= 0 && index < static_cast<int>(kSynthBandTable.size()))
        *m_synth.synthBand = kSynthBandTable[static_cast<std::size_t>(index)].code;
    CommitFields();
}

void BoardPanel::sendListedChannel()
{
    m_synthFreqGroup.SelectIndex(listedChannel());
    CommitSynthFreq();
}

// With "Sync" on, the other panel follows.
void BoardPanel::onSynthFreqListChanged()
{
    sendListedChannel();
    m_pMainDlg->panelSync().channelSent(*this);
}

// Finds the plan and channel for the frequency and band in the field block. A hit shows both.
// Without one, either the controls stay as they were or, if the traits say so, the WiGig plan
// appears with its first channel listed. The frequency and band fields are only read here.
void BoardPanel::DetectPlan(OtherPanel other)
{
    const std::optional<ChannelHit> hit =
        findChannel(m_traits.detect, *m_synth.synthFreq, *m_synth.synthBand);
    if (!hit && !m_traits.detect.wiGigWhenNone)
        return;
    const PlanId planId = hit ? hit->planId : PlanId::WiGig;
    SelectPlan(planId);
    if (other == OtherPanel::FollowsPlan)
        m_pMainDlg->panelSync().planShown(*this, planId);
    if (!hit)
        return;
    auto* list = control<QComboBox>(panel_id::kSynthFreqList);
    list->setCurrentIndex(hit->index);
    m_synthFreqGroup.SelectIndex(list->currentIndex());
}

void BoardPanel::showSynthBand()
{
    const std::optional<int> index = findEntry(kSynthBandTable, *m_synth.synthBand);
    if (!index) {
        if (m_traits.invalidBandMessage)
            message(m_traits.invalidBandMessage);
        return;
    }
    auto* bandList = control<QComboBox>(m_traits.ids.synthBandList);
    // The list must show the found row before commitSynthBand runs, since that step writes the
    // list's selection back into the field. An unknown code has returned above, so the field keeps
    // it.
    bandList->setCurrentIndex(*index);
    m_synthBandGroup.SelectIndex(bandList->currentIndex());
    commitSynthBand(); // only repacks: ShowFields is running
}

// Normal: the band follows the channel and its controls are disabled.
void BoardPanel::showAutoBand(bool automatic)
{
    // Only the controls change here; onOverride and onNormal write the autoBand field themselves.
    setRadioChecked(panel_id::kOverride, !automatic);
    setRadioChecked(m_traits.ids.normalRadio, automatic);
    control<QComboBox>(m_traits.ids.synthBandList)->setEnabled(!automatic);
    control<Trackbar>(m_traits.ids.synthBandTrackbar)->setEnabled(!automatic);
}

void BoardPanel::onOverride()
{
    const bool override = control<QRadioButton>(panel_id::kOverride)->isChecked();
    showAutoBand(!override);
    *m_synth.autoBand = override ? 0 : 1;
    CommitFields();
}

void BoardPanel::onNormal()
{
    const bool normal = control<QRadioButton>(m_traits.ids.normalRadio)->isChecked();
    // Has to come before the channel is sent: it clears the Override radio, which CommitSynthFreq
    // checks to decide whether the band comes from the channel.
    showAutoBand(normal);
    if (normal)
        onSynthFreqListChanged(); // takes the band from the channel table
    *m_synth.autoBand = normal ? 1 : 0;
    // The commits made while sending the channel ran before autoBand was set, so this last one is
    // what carries the new flag.
    CommitFields();
}

void BoardPanel::onPlanRadio(PlanId planId)
{
    // Choosing a plan commits nothing; the chip stays on its frequency until a channel is chosen
    // from the list.
    SelectPlan(planId);
    m_pMainDlg->panelSync().planShown(*this, planId);
}

void BoardPanel::onSync()
{
    m_pMainDlg->panelSync().syncClicked(*this);
    // Reported after the Sync link has handled the click, because the host is also told of changes
    // to the Sync box.
    m_pMainDlg->channelShown(m_chip);
}

} // namespace pelmora
