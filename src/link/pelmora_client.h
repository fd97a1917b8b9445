// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"

namespace pelmora {

// Where the device session hands one board's results: its panel, the
// monitor window, or whoever else listens. Every operation does nothing by
// default, so a client overrides what it needs. A command also returns what
// it read to its caller; a client hears it too, and hears what nobody asked
// for: the poll's records and a lost controller.
class CPelmoraClient {
public:
    virtual ~CPelmoraClient() = default;
    virtual void ADValuesRcvd(const ADRecord&) {}
    virtual void SerialNumberRcvd(const SerialNumberRecord&) {}
    // state: 0 unchecked, 1 checked
    virtual void SyncChanged(int) {}
    virtual void DirtyRcvd(bool) {}
    virtual void ChipRowsRcvd(const RowImage&) {}
    // The automatic synthesizer band flag as read (0 off).
    virtual void AutoBandRcvd(std::uint16_t) {}
    virtual void FirmwareVersionRcvd(const FirmwareVersionRecord&) {}
    // The poll found the controller gone; the link is no longer present.
    virtual void ConnectionLost() {}
};

} // namespace pelmora
