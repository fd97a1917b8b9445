// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace pelmora {

// The transmitter board's twelve video skews in index order (HD then SD:
// SDI clock, SDI data, I, I-Bar, Q, Q-Bar), in 5 ps steps.
inline constexpr std::size_t kVideoSkewCount = 12;
inline constexpr std::uint16_t kMaxVideoSkew = 500; // 2500 ps
inline constexpr int kVideoSkewStepPs = 5;
using VideoSkews = std::array<std::uint16_t, kVideoSkewCount>;

// How the video library reaches the transmitter's video interface.
class VideoSkewTransport {
public:
    virtual ~VideoSkewTransport() = default;
    [[nodiscard]] virtual std::optional<VideoSkews> readSkews() = 0;
    [[nodiscard]] virtual bool writeSkews(const VideoSkews& skews) = 0;
    // Keeps the skews in use in non-volatile memory.
    [[nodiscard]] virtual bool saveSkews() = 0;
};

// The session record: filled by Morvane_TxInitialize and handed to every
// call; callers never look inside. A record never initialised, or
// de-initialised, makes every call fail.
class MorvaneSession {
    friend class MorvaneAPI;
    VideoSkewTransport* m_transport = nullptr;
};

// Our own video-settings library in place of the board maker's: its five
// calls with the same meanings. Each takes the session record's address
// first and returns 0 on success.
class MorvaneAPI {
public:
    static constexpr std::int32_t kOk = 0;
    static constexpr std::int32_t kNoDevice = 1;       // no transmitter answers
    static constexpr std::int32_t kNotInitialised = 2; // the session is not open
    static constexpr std::int32_t kDeviceError = 3;    // the board refused or went away
    static constexpr std::int32_t kBadArgument = 4;    // no session record, or a skew beyond 500

    // transport: the transmitter's video interface; null where none is
    // known, so that Morvane_TxInitialize fails. It must outlive every
    // session opened on it.
    explicit MorvaneAPI(VideoSkewTransport* transport) : m_transport(transport) {}

    // Opens the session once the transmitter answers; a session still open
    // is closed first.
    [[nodiscard]] std::int32_t Morvane_TxInitialize(MorvaneSession* session);
    // The board's twelve skews, 0..500 each.
    [[nodiscard]] std::int32_t Morvane_TxGetVideoSkews(MorvaneSession* session, VideoSkews& skews);
    // The board uses these from now on, until a power cycle unless saved;
    // nothing is written when one is beyond 500.
    [[nodiscard]] std::int32_t Morvane_TxSetVideoSkews(MorvaneSession* session, const VideoSkews& skews);
    [[nodiscard]] std::int32_t Morvane_TxSaveToNvram(MorvaneSession* session);
    // Closes the session.
    [[nodiscard]] std::int32_t Morvane_DeInitialize(MorvaneSession* session);

    // Sessions opened and not yet closed, so a caller can tell none is left.
    [[nodiscard]] int openSessions() const { return m_openSessions; }

private:
    // The transport of an open session; null when the call must fail, and
    // why in status.
    static VideoSkewTransport* transportOf(const MorvaneSession* session, std::int32_t& status);

    VideoSkewTransport* m_transport;
    int m_openSessions = 0;
};

} // namespace pelmora
