// SPDX-License-Identifier: MIT
#include "virtual_video_skews.h"

#include "emu/virtual_backend.h"

#include <type_traits>

namespace pelmora {

// The library and the virtual boards each keep their own copy of the layout.
static_assert(std::is_same_v<VideoSkews, emu::VideoSkews> && kMaxVideoSkew == emu::kMaxVideoSkew);

VirtualVideoSkews::VirtualVideoSkews(emu::VirtualBackend& backend) : m_backend(backend)
{
    // Stops at the first transmitter: for a receiver followed by a transmitter m_board becomes 1.
    // If there is none it stays empty for the life of the object.
    for (std::size_t i = 0; i < backend.boardCount() && !m_board; ++i) {
        const emu::VirtualBoard* board = backend.board(i);
        if (board && board->kind() == emu::BoardKind::Transmitter)
            m_board = i;
    }
}

std::optional<VideoSkews> VirtualVideoSkews::readSkews()
{
    return m_board ? m_backend.readVideoSkews(*m_board) : std::nullopt;
}

bool VirtualVideoSkews::writeSkews(const VideoSkews& skews)
{
    // The check comes first so that an empty m_board is never dereferenced; the call then reports
    // failure without reaching the backend.
    return m_board && m_backend.writeVideoSkews(*m_board, skews);
}

bool VirtualVideoSkews::saveSkews()
{
    return m_board && m_backend.saveVideoSkews(*m_board);
}

} // namespace pelmora
