#pragma once

#include "hid/hid_backend.h"
#include "protocol.h"

#include <memory>

namespace pelmora {

// One board's link: two handles on the same controller (writes go through
// one, replies are read through the other), its report lengths and the
// request buffer that commands reuse.
struct ControllerLink {
    std::unique_ptr<HidDevice> writeHandle; // null once closed after a failed write
    std::unique_ptr<HidDevice> readHandle;
    HidCapabilities caps;
    int deviceIndex = -1; // position in the platform's enumeration, for the wire log
    bool present = false;
    Report request{};
    bool busy = false;
};

} // namespace pelmora
