// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pelmora {

// Which board a command or panel concerns. The controller numbers its own
// board type differently (kBoardTypeReceiver/kBoardTypeTransmitter).
enum ChipType : std::uint8_t { eCT_RX = 1, eCT_TX = 2 };

inline constexpr int kBoardTypeReceiver = 0;
inline constexpr int kBoardTypeTransmitter = 1;

// Controller report, 33 bytes each way.
//   request: @0 report id (0), @1 kind, @2 command code, @3.. arguments
//   reply:   @0 report id,     @1 command code echoed,  @2.. data
inline constexpr std::size_t kReportSize = 33;
inline constexpr std::size_t kReportId = 0;
inline constexpr std::size_t kRequestKind = 1;
inline constexpr std::size_t kRequestCode = 2;
inline constexpr std::size_t kRequestArgs = 3;
inline constexpr std::size_t kReplyCode = 1;
inline constexpr std::size_t kReplyData = 2;

inline constexpr std::uint8_t kKindQuery = 1;
inline constexpr std::uint8_t kKindAction = 2;

enum CommandCode : std::uint8_t {
    kCmdRows = 1, // query: ReadRows, action: SendRows
    kCmdSaveToNvram = 3,
    kCmdBoardType = 4,
    kCmdReadAD = 5,
    kCmdSerialNumber = 6,
    kCmdFirmwareVersion = 7,
    kCmdReloadRows = 8,
    kCmdDirty = 9,
    kCmdResetCount = 10,
    kCmdAutoSynthBand = 11, // query: get, action: set (value @3)
};

inline constexpr std::size_t kRowCount = 15;     // rows 0..14 are written
inline constexpr std::size_t kRowImageSize = 16; // rows 0..15 are read
inline constexpr std::size_t kADValueCount = 11; // big-endian 16-bit values on the wire
inline constexpr std::size_t kSerialRecordSize = 8;
inline constexpr std::size_t kFirmwareRecordSize = 5;

// The reply time-out and the pause after every action.
inline constexpr int kReplyTimeoutMs = 100;
inline constexpr int kActionPauseMs = 100;
// Reports the driver keeps queued per controller.
inline constexpr int kInputQueueReports = 32;

using Report = std::array<std::uint8_t, kReportSize>;
using SendImage = std::array<std::uint8_t, kRowCount>;
using RowImage = std::array<std::uint8_t, kRowImageSize>;
using ADRecord = std::array<std::uint16_t, kADValueCount>;
using SerialNumberRecord = std::array<std::uint8_t, kSerialRecordSize>;
using FirmwareVersionRecord = std::array<std::uint8_t, kFirmwareRecordSize>;

// The controllers' USB vendor id unless --vendor-id says otherwise.
inline constexpr std::uint16_t kDefaultControllerVendorId = 0x04D8;

} // namespace pelmora
