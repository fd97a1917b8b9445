// SPDX-License-Identifier: MIT
#pragma once

#include "videolib/morvane_api.h"

#include <vector>

namespace pelmora::test {

// A transmitter's video interface in memory, with every write recorded and
// each operation able to fail.
class FakeSkewBoard final : public VideoSkewTransport {
public:
    explicit FakeSkewBoard(const VideoSkews& skews = {}) : live(skews) {}

    std::optional<VideoSkews> readSkews() override
    {
        if (failRead)
            return std::nullopt;
        return live;
    }
    bool writeSkews(const VideoSkews& skews) override
    {
        if (failWrite)
            return false;
        live = skews;
        writes.push_back(skews);
        return true;
    }
    bool saveSkews() override
    {
        if (failSave)
            return false;
        saved = live;
        ++saves;
        return true;
    }

    VideoSkews live{};
    VideoSkews saved{};
    std::vector<VideoSkews> writes;
    int saves = 0;
    bool failRead = false;
    bool failWrite = false;
    bool failSave = false;
};

} // namespace pelmora::test
