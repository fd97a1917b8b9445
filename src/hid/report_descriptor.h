// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace pelmora {

// What the program needs from a HID report descriptor. Lengths are those of
// the largest input and output report plus the report-id byte, which is
// counted even for unnumbered reports (32 payload bytes give 33); 0 when the
// descriptor has no report of that kind.
struct ReportLayout {
    std::uint16_t inputReportLength = 0;
    std::uint16_t outputReportLength = 0;
    bool numbered = false; // reports carry a report id of their own

    bool operator==(const ReportLayout&) const = default;
};

// Nullopt when the descriptor is malformed (an item runs past its end, Pop
// without Push, or a report longer than 16 bits can count).
[[nodiscard]] std::optional<ReportLayout> parseReportDescriptor(std::span<const std::uint8_t> descriptor);

} // namespace pelmora
