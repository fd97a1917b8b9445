// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"

namespace pelmora {

// The panel that opened a register editor; all of the editor's device
// traffic goes through it, with the panel's chip type.
class RegisterEditorOwner {
public:
    virtual ~RegisterEditorOwner() = default;
    // SendRows with these 15 bytes unchanged; the panel's own fields and
    // send image stay as they are.
    virtual void SendChipRows(const SendImage& rows) = 0;
    // ReadRows; a good reply comes back to the open editor's ShowReadout
    // before this returns.
    virtual void ReadChipRows() = 0;
};

} // namespace pelmora
