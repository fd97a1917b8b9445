// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The controller firmware's side of the 33-byte report protocol. The host
// keeps its own copy of these facts; the two meet only on the wire, as a real
// board and the program do.
namespace pelmora::emu::wire {

//   request: @0 report id, @1 kind, @2 command code, @3.. arguments
//   reply:   @0 report id (0), @1 command code, @2.. data, zero-filled
inline constexpr std::size_t kReportSize = 33;
inline constexpr std::size_t kKindAt = 1;
inline constexpr std::size_t kCodeAt = 2;
inline constexpr std::size_t kArgsAt = 3;
inline constexpr std::size_t kReplyCodeAt = 1;
inline constexpr std::size_t kReplyDataAt = 2;

inline constexpr std::uint8_t kQuery = 1;
inline constexpr std::uint8_t kAction = 2;

enum Command : std::uint8_t {
    kRows = 1, // query: read rows 0..15, action: write rows 0..14
    kSave = 3,
    kBoardType = 4,
    kAnalog = 5,
    kSerialNumber = 6,
    kFirmwareVersion = 7,
    kReload = 8,
    kDirty = 9,
    kResetCount = 10,
    kAutoBand = 11, // query: get, action: set from @3
};

inline constexpr std::uint8_t kBoardTypeReceiver = 0;
inline constexpr std::uint8_t kBoardTypeTransmitter = 1;

inline constexpr std::size_t kWritableRows = 15; // row 15 is read-only
inline constexpr std::size_t kAnalogValues = 11;
inline constexpr std::size_t kSerialSize = 8;
inline constexpr std::size_t kFirmwareSize = 5;

// The vendor id in our controllers' USB descriptors.
inline constexpr std::uint16_t kControllerVendorId = 0x04D8;
inline constexpr std::uint16_t kControllerProductId = 0x0100;

using Rows = std::array<std::uint8_t, kWritableRows>;
using Serial = std::array<std::uint8_t, kSerialSize>;
using Report = std::array<std::uint8_t, kReportSize>;

} // namespace pelmora::emu::wire
