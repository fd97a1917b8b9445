// SPDX-License-Identifier: MIT
#include "emu/board_port.h"

#include <algorithm>

namespace pelmora::emu {

// Plays one device on the bus by the given clock. A write goes to the firmware, whose reply waits
// in m_inFlight until its time and then moves to m_queue, where read takes it. Faults are worked
// out from the clock at each call, and catchUp restarts the firmware once the fault list has
// brought a new plug-in. Callers of read and write pass the plug-in number they hold, and a number
// that is no longer current is refused.
BoardPort::BoardPort(Clock& clock, Setup setup)
    : m_clock(clock), m_info(std::move(setup.info)), m_firmware(std::move(setup.firmware)),
      m_faults(std::move(setup.faults)), m_stateDirectory(std::move(setup.stateDirectory)),
      m_stateFile(std::move(setup.stateFile))
{
}

bool BoardPort::unplugged(double nowMs) const
{
    return has(activeFaults(m_faults, nowMs), FaultKind::Unplug);
}

int BoardPort::openError() const
{
    return has(activeFaults(m_faults, m_clock.nowMs()), FaultKind::Denied) ? kHidErrorAccess : 0;
}

void BoardPort::catchUp(double nowMs)
{
    // Several plug-ins since the last call lead to one restart, as only a changed count matters.
    const std::size_t count = plugIns(m_faults, nowMs);
    if (count == m_plugIns)
        return;
    m_plugIns = count;
    (void)powerCycle(); // nothing to restart on a device without our firmware
}

bool BoardPort::listed()
{
    const double now = m_clock.nowMs();
    catchUp(now);
    return !unplugged(now);
}

std::size_t BoardPort::plugIn()
{
    catchUp(m_clock.nowMs());
    return m_plugIns;
}

bool BoardPort::reachable(std::size_t plugIn, double nowMs)
{
    catchUp(nowMs);
    // A handle from plug-in 1 stays dead once the count is 2, even though the device is back.
    return plugIn == m_plugIns && !unplugged(nowMs);
}

int BoardPort::write(std::span<const std::uint8_t> data, std::size_t plugIn)
{
    const double now = m_clock.nowMs();
    if (!reachable(plugIn, now))
        return kHidErrorNoDevice;
    const ActiveFaults active = activeFaults(m_faults, now);
    if (!m_firmware)
        return 0;

    // A copy to compare with afterwards, so that a command which changes nothing causes no save.
    const BoardState before = m_firmware->state();
    const auto reply = m_firmware->handle(data, now);
    if (m_firmware->state() != before)
        persist();
    // Checked after the command was handled and saved: a silent board still carries it out, and
    // only the reply is lost.
    if (!reply || has(active, FaultKind::Silent))
        return 0;

    InFlight report{now + (has(active, FaultKind::Late) ? kLateLatencyMs : kLatencyMs),
                    {reply->begin(), reply->end()}};
    if (has(active, FaultKind::Mismatch))
        report.bytes[1] |= kMismatchFlag;
    if (has(active, FaultKind::Short))
        report.bytes.resize(kShortReplyBytes);
    // Keeps the reports sorted by the time they are due, equal times in the order written. A late
    // reply can thus be overtaken by the reply to a later write.
    const auto later = std::ranges::upper_bound(m_inFlight, report.readyAtMs, {}, &InFlight::readyAtMs);
    m_inFlight.insert(later, std::move(report));
    return 0;
}

HidReadResult BoardPort::read(std::span<std::uint8_t> buf, int timeoutMs, std::size_t plugIn)
{
    const double now = m_clock.nowMs();
    if (!reachable(plugIn, now))
        return {HidReadStatus::Error, 0};

    arrive(now);
    if (m_queue.empty()) {
        // A negative timeout counts as zero, so a read never waits without end.
        const double deadline = now + std::max(timeoutMs, 0);
        if (m_inFlight.empty() || m_inFlight.front().readyAtMs > deadline) {
            m_clock.sleepMs(deadline - now);
            return {HidReadStatus::Timeout, 0};
        }
        m_clock.sleepMs(m_inFlight.front().readyAtMs - now);
        // Should the clock wake a little early, the report's own time is used, so it does arrive
        // and the queue has a front to take below.
        arrive(std::max(m_clock.nowMs(), m_inFlight.front().readyAtMs));
    }

    const std::vector<std::uint8_t> report = std::move(m_queue.front());
    m_queue.pop_front();
    // What does not fit the buffer is lost, since the report has already left the queue.
    const std::size_t count = std::min(buf.size(), report.size());
    std::copy_n(report.begin(), count, buf.begin());
    return {HidReadStatus::Ok, count};
}

void BoardPort::arrive(double nowMs)
{
    while (!m_inFlight.empty() && m_inFlight.front().readyAtMs <= nowMs) {
        m_queue.push_back(std::move(m_inFlight.front().bytes));
        m_inFlight.pop_front();
    }
    trimQueue();
}

void BoardPort::trimQueue()
{
    // The oldest reports go first, so a slow reader keeps the latest ones.
    while (m_queue.size() > static_cast<std::size_t>(m_queueLength))
        m_queue.pop_front();
}

bool BoardPort::setQueueLength(int reports)
{
    if (reports < 2 || reports > 512)
        return false;
    m_queueLength = reports;
    // A shorter length applies at once: going from 4 to 2 with four reports queued drops the two
    // oldest.
    trimQueue();
    return true;
}

bool BoardPort::powerCycle()
{
    // Replies still on their way or unread do not survive a restart, with or without firmware.
    m_inFlight.clear();
    m_queue.clear();
    if (!m_firmware)
        return false;
    m_firmware->powerCycle();
    persist();
    return true;
}

std::optional<VideoSkews> BoardPort::readVideoSkews()
{
    // listed() also catches up with a new plug-in, so the skews are read after any restart that is
    // due.
    if (!m_firmware || !listed())
        return std::nullopt;
    return m_firmware->videoSkews();
}

bool BoardPort::writeVideoSkews(const VideoSkews& skews)
{
    if (!m_firmware || !listed() || !m_firmware->setVideoSkews(skews))
        return false;
    persist();
    return true;
}

bool BoardPort::saveVideoSkews()
{
    if (!m_firmware || !listed() || !m_firmware->saveVideoSkews())
        return false;
    persist();
    return true;
}

void BoardPort::persist()
{
    if (m_stateDirectory && m_firmware)
        m_stateDirectory->save(m_stateFile, m_firmware->state());
}

} // namespace pelmora::emu
