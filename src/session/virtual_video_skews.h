// SPDX-License-Identifier: MIT
#pragma once

#include "videolib/morvane_api.h"

namespace pelmora {

namespace emu {
class VirtualBackend;
}

// The video library's way to the first virtual transmitter's skews, which
// the virtual boards keep past the report protocol as a real board does.
// Without a transmitter in the list every operation fails.
class VirtualVideoSkews final : public VideoSkewTransport {
public:
    // The backend must outlive this.
    explicit VirtualVideoSkews(emu::VirtualBackend& backend);

    [[nodiscard]] std::optional<VideoSkews> readSkews() override;
    [[nodiscard]] bool writeSkews(const VideoSkews& skews) override;
    [[nodiscard]] bool saveSkews() override;

private:
    emu::VirtualBackend& m_backend;
    std::optional<std::size_t> m_board;
};

} // namespace pelmora
