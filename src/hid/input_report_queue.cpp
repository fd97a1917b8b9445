// SPDX-License-Identifier: MIT
#include "input_report_queue.h"

#include <algorithm>
#include <cassert>

namespace pelmora {

// Keeps reports in a deque, oldest at the front: push appends, pop takes from the front.
// setCapacity and push both trim through dropBeyondCapacity, so between calls the queue never
// holds more than m_capacity reports.
bool InputReportQueue::setCapacity(int reports)
{
    if (reports < kMinCapacity || reports > kMaxCapacity)
        return false;
    m_capacity = reports;
    dropBeyondCapacity();
    return true;
}

void InputReportQueue::push(std::span<const std::uint8_t> received)
{
    auto& report = m_reports.emplace_back();
    // 32 bytes received unnumbered are stored as 33, so byte 0 is the id either way.
    if (!m_numbered)
        report.push_back(0);
    report.insert(report.end(), received.begin(), received.end());
    dropBeyondCapacity();
}

std::size_t InputReportQueue::pop(std::span<std::uint8_t> buf)
{
    assert(!m_reports.empty());
    const auto& report = m_reports.front();
    // Whatever does not fit buf is lost, because the whole report is removed below.
    const std::size_t count = std::min(report.size(), buf.size());
    std::copy_n(report.begin(), count, buf.begin());
    // report refers into the deque, so the copy has to come first.
    m_reports.pop_front();
    return count;
}

void InputReportQueue::dropBeyondCapacity()
{
    while (m_reports.size() > static_cast<std::size_t>(m_capacity))
        m_reports.pop_front();
}

} // namespace pelmora
