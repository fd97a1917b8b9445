// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "hid/hid_backend.h"
#include "wire_log.h"

#include <memory>
#include <string>

namespace pelmora {

class DeviceLock;

// One board's link: two handles on the same controller (writes go through
// one, replies are read through the other), its report lengths and the
// request buffer that commands reuse.
struct ControllerLink {
    const char* board = ""; // "rx" or "tx": names the link in the wire log until it is attached
    std::unique_ptr<HidDevice> writeHandle; // null once closed after a failed write
    std::unique_ptr<HidDevice> readHandle;
    std::shared_ptr<DeviceLock> lock; // this process's hold on the controller, null where none is taken
    HidCapabilities caps;
    int deviceIndex = -1; // position in the platform's enumeration, for the wire log
    std::string path;     // the interface it was attached from; empty until then
    bool present = false;
    Report request{};
    bool busy = false;
    // A short analog reply was reported; the next is not, until a good record arrives.
    bool readAdFailureShown = false;
};

// How the wire log names the link: its place in the enumeration ("#0"), or
// its board ("#rx") while it was never attached.
[[nodiscard]] inline std::string wireName(const ControllerLink& link)
{
    return link.deviceIndex >= 0 ? wireDeviceName(link.deviceIndex) : std::string("#") + link.board;
}

} // namespace pelmora
