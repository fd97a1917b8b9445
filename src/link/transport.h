// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "hid/hid_backend.h"
#include "link_context.h"

#include <cstddef>
#include <memory>
#include <string>

namespace pelmora {

// ReadReport results; callers treat every non-zero result as failure.
enum ReadResultCode : int { kReadOk = 0, kReadError = 1, kReadTimeout = 3 };

// Writes caps.outputReportLength bytes of buffer. On failure shows the
// platform's error code, closes the write handle (so every later write on
// it fails too) and returns false. A closed handle fails with
// kHidErrorInvalidHandle.
[[nodiscard]] bool WriteReport(LinkContext& ctx, std::unique_ptr<HidDevice>& writeHandle,
                               const std::string& device, const Report& buffer, const HidCapabilities& caps);

// Reads one input report of caps.inputReportLength bytes, waiting at most
// kReplyTimeoutMs. numRead is the byte count placed in buffer.
[[nodiscard]] int ReadReport(LinkContext& ctx, HidDevice* readHandle, const std::string& device,
                             const HidCapabilities& caps, Report& buffer, std::size_t& numRead);

// One query on a controller that has no link yet (discovery): writes the
// request, reads the reply. True with a valid one.
[[nodiscard]] bool queryNewController(LinkContext& ctx, std::unique_ptr<HidDevice>& writeHandle,
                                      HidDevice* readHandle, const std::string& device,
                                      const HidCapabilities& caps, std::uint8_t code, Report& reply);

// Asks a newly opened controller its board type (0 receiver, 1 transmitter).
// Returns 0 on success, 4 on failure; boardType is -1 unless a valid reply came.
[[nodiscard]] int ReadBoardType(LinkContext& ctx, std::unique_ptr<HidDevice>& writeHandle,
                                HidDevice* readHandle, const std::string& device, const HidCapabilities& caps,
                                int& boardType);

// A reply counts only with exactly 33 bytes and the command code echoed.
[[nodiscard]] inline bool isValidReply(const Report& reply, std::size_t numRead, std::uint8_t code)
{
    return numRead == kReportSize && reply[kReplyCode] == code;
}

} // namespace pelmora
