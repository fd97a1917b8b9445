// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace pelmora {

// Input reports received but not yet read, numbered as the controller
// protocol numbers them: byte 0 is the report id, 0 for unnumbered reports.
// The OS buffers reports too, with its own size and drop rule; this queue
// gives every platform the same bound, dropping the oldest when full.
class InputReportQueue {
public:
    static constexpr int kMinCapacity = 1;
    static constexpr int kMaxCapacity = 512;

    // numberedReports: the device sends its report id as the first byte;
    // otherwise reports arrive without it and get id 0 in front.
    explicit InputReportQueue(bool numberedReports) : m_numbered(numberedReports) {}

    // False (and no change) outside kMinCapacity..kMaxCapacity. Shrinking
    // drops the oldest reports beyond the new bound.
    [[nodiscard]] bool setCapacity(int reports);
    [[nodiscard]] int capacity() const { return m_capacity; }

    void push(std::span<const std::uint8_t> received);
    [[nodiscard]] bool empty() const { return m_reports.empty(); }
    // Moves the oldest report into buf, cut to its size; returns the bytes
    // placed. The queue must not be empty.
    std::size_t pop(std::span<std::uint8_t> buf);

private:
    void dropBeyondCapacity();

    bool m_numbered;
    int m_capacity = 32; // the usual driver default
    std::deque<std::vector<std::uint8_t>> m_reports;
};

} // namespace pelmora
