// SPDX-License-Identifier: MIT
#include "transport.h"

#include "base/sinks.h"
#include "base/text_format.h"
#include "wire_log.h"

#include <algorithm>
#include <span>

namespace pelmora {

namespace {

// The request and reply buffers hold one 33-byte report; a longer report is
// refused at discovery, so these clamps never cut a supported controller.
std::size_t reportBytes(std::uint16_t length)
{
    // A length of 64 gives 33, and one of 20 stays 20.
    return std::min<std::size_t>(length, kReportSize);
}

} // namespace

bool WriteReport(LinkContext& ctx, std::unique_ptr<HidDevice>& writeHandle, const std::string& device,
                 const Report& buffer, const HidCapabilities& caps)
{
    const std::span<const std::uint8_t> bytes(buffer.data(), reportBytes(caps.outputReportLength));
    // Reported as it stands when the handle was closed before the call, as no device is left to
    // ask.
    int error = kHidErrorInvalidHandle;
    if (writeHandle) {
        if (writeHandle->write(bytes)) {
            if (ctx.wireLog)
                ctx.wireLog->written(device, bytes);
            return true;
        }
        // Fetched before the reset, which destroys the device that holds the code.
        error = writeHandle->lastError();
        writeHandle.reset();
    }
    if (ctx.wireLog)
        ctx.wireLog->event(device, "write-failed");
    // Shown last because show() may run a nested event loop: whatever runs there already finds the
    // handle closed.
    ctx.messages.show(strprintf("GUIDlgWriteReport: Can't write to device (Result: %d)!", error));
    return false;
}

int ReadReport(LinkContext& ctx, HidDevice* readHandle, const std::string& device,
               const HidCapabilities& caps, Report& buffer, std::size_t& numRead)
{
    // Stays 0 on a timeout or an error, so such a read can't pass isValidReply.
    numRead = 0;
    // A null read handle becomes an error at once, without waiting for the timeout.
    const HidReadResult result =
        readHandle
            ? readHandle->read(std::span(buffer.data(), reportBytes(caps.inputReportLength)), kReplyTimeoutMs)
            : HidReadResult{HidReadStatus::Error, 0};
    switch (result.status) {
    case HidReadStatus::Ok:
        numRead = result.count;
        if (ctx.wireLog)
            ctx.wireLog->read(device, std::span<const std::uint8_t>(buffer.data(), numRead));
        return kReadOk;
    case HidReadStatus::Timeout:
        if (ctx.wireLog)
            ctx.wireLog->event(device, "timeout");
        return kReadTimeout;
    case HidReadStatus::Error:
        break;
    }
    if (ctx.wireLog)
        ctx.wireLog->event(device, "error");
    return kReadError;
}

// The write handle comes by reference because WriteReport closes it on failure; the caller then
// holds an empty handle, and a further query on it fails without reaching the device.
bool queryNewController(LinkContext& ctx, std::unique_ptr<HidDevice>& writeHandle, HidDevice* readHandle,
                        const std::string& device, const HidCapabilities& caps, std::uint8_t code,
                        Report& reply)
{
    // Zero-filled, so bytes not set below go out as zeros.
    Report request{};
    request[kReportId] = 0;
    request[kRequestKind] = kKindQuery;
    request[kRequestCode] = code;
    if (!WriteReport(ctx, writeHandle, device, request, caps))
        return false;
    std::size_t numRead = 0;
    // The reply is checked only after a good read. A reply of 32 bytes, or one that echoes another
    // code, gives false although the buffer has been filled.
    return ReadReport(ctx, readHandle, device, caps, reply, numRead) == kReadOk &&
           isValidReply(reply, numRead, code);
}

int ReadBoardType(LinkContext& ctx, std::unique_ptr<HidDevice>& writeHandle, HidDevice* readHandle,
                  const std::string& device, const HidCapabilities& caps, int& boardType)
{
    constexpr int kFailed = 4;
    // Set before the query, so the failure return leaves a value that is neither board type.
    boardType = -1;
    Report reply{};
    if (!queryNewController(ctx, writeHandle, readHandle, device, caps, kCmdBoardType, reply))
        return kFailed;
    boardType = reply[kReplyData];
    return 0;
}

} // namespace pelmora
