// SPDX-License-Identifier: MIT
#include "videolib/morvane_api.h"

#include <algorithm>

namespace pelmora {

VideoSkewTransport* MorvaneAPI::transportOf(const MorvaneSession* session, std::int32_t& status)
{
    // The null test comes first because the next one reads through the pointer.
    status = !session ? kBadArgument : !session->m_transport ? kNotInitialised : kOk;
    return status == kOk ? session->m_transport : nullptr;
}

std::int32_t MorvaneAPI::Morvane_TxInitialize(MorvaneSession* session)
{
    if (!session)
        return kBadArgument;
    (void)Morvane_DeInitialize(session); // not open is the usual case
    // A trial read shows whether the transmitter answers; its values are dropped. On failure the
    // record stays closed, even if it was open before the call.
    if (!m_transport || !m_transport->readSkews())
        return kNoDevice;
    session->m_transport = m_transport;
    ++m_openSessions;
    return kOk;
}

std::int32_t MorvaneAPI::Morvane_TxGetVideoSkews(MorvaneSession* session, VideoSkews& skews)
{
    std::int32_t status = kOk;
    VideoSkewTransport* transport = transportOf(session, status);
    if (!transport)
        return status;
    const auto read = transport->readSkews();
    // On failure skews is left as the caller passed it.
    if (!read)
        return kDeviceError;
    skews = *read;
    return kOk;
}

std::int32_t MorvaneAPI::Morvane_TxSetVideoSkews(MorvaneSession* session, const VideoSkews& skews)
{
    std::int32_t status = kOk;
    VideoSkewTransport* transport = transportOf(session, status);
    if (!transport)
        return status;
    // The whole set is checked before anything is sent, so a single 501 refuses all twelve.
    if (std::ranges::any_of(skews, [](std::uint16_t skew) { return skew > kMaxVideoSkew; }))
        return kBadArgument;
    return transport->writeSkews(skews) ? kOk : kDeviceError;
}

std::int32_t MorvaneAPI::Morvane_TxSaveToNvram(MorvaneSession* session)
{
    std::int32_t status = kOk;
    VideoSkewTransport* transport = transportOf(session, status);
    if (!transport)
        return status;
    return transport->saveSkews() ? kOk : kDeviceError;
}

std::int32_t MorvaneAPI::Morvane_DeInitialize(MorvaneSession* session)
{
    std::int32_t status = kOk;
    VideoSkewTransport* transport = transportOf(session, status);
    if (!transport)
        return status;
    // Clearing the pointer makes a second close return kNotInitialised before the count is
    // reached, so each opening is counted down once.
    session->m_transport = nullptr;
    --m_openSessions;
    return kOk;
}

} // namespace pelmora
