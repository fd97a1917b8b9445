// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"

namespace pelmora {

// Where the command set hands results of one board. Every operation has an
// empty default so a listener takes only what it needs.
class BoardListener {
public:
    virtual ~BoardListener() = default;
    virtual void ChipRowsRcvd(const RowImage&) {}
    virtual void DirtyRcvd(bool) {}
    virtual void SerialNumberRcvd(const SerialNumberRecord&) {}
    virtual void FirmwareVersionRcvd(const FirmwareVersionRecord&) {}
    virtual void ADValuesRcvd(const ADRecord&) {}
    // The poll found the controller gone; the link is no longer present.
    virtual void ConnectionLost() {}
};

} // namespace pelmora
