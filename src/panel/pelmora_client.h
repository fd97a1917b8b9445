// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"

namespace pelmora {

// What the main window hands to the panels and the monitor window. Every
// operation does nothing by default, so a client overrides what it needs.
class CPelmoraClient {
public:
    virtual ~CPelmoraClient() = default;
    virtual void ADValuesRcvd(const ADRecord&) {}
    virtual void SerialNumberRcvd(const SerialNumberRecord&) {}
    // state: 0 unchecked, 1 checked
    virtual void SyncChanged(int) {}
    virtual void DirtyRcvd(bool) {}
};

} // namespace pelmora
