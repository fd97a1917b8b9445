// SPDX-License-Identifier: MIT
#pragma once

#include "regedit/register_editor.h"
#include "regedit/register_editor_owner.h"

#include <functional>
#include <vector>

namespace pelmora::test {

// Records what an editor asks of its panel; a read answers through
// `onRead`, as the panel's ChipRowsRcvd would.
class RecordingOwner final : public RegisterEditorOwner {
public:
    void SendChipRows(const SendImage& rows) override { sent.push_back(rows); }
    void ReadChipRows() override
    {
        ++reads;
        if (onRead)
            onRead();
    }

    std::vector<SendImage> sent;
    int reads = 0;
    std::function<void()> onRead;
};

} // namespace pelmora::test
