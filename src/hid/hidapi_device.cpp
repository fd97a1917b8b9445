// SPDX-License-Identifier: MIT
#include "hidapi_device.h"

#include <hidapi.h>

#include <algorithm>
#include <cerrno>

namespace pelmora {

namespace {

// Linux's largest HID report; a longer one would be cut.
constexpr std::size_t kReceiveBufferSize = 16384;

// errno must be cleared before the hidapi call: hidapi does not set it on
// every failure (a vanished device shows as a poll hang-up, not an errno).
int errorAfterFailure()
{
    return errno != 0 ? errno : kHidErrorNoDevice;
}

} // namespace

void HidapiDevice::Closer::operator()(hid_device* handle) const
{
    hid_close(handle);
}

HidapiDevice::HidapiDevice(hid_device* handle, const ReportLayout& layout)
    : m_handle(handle), m_capabilities{.inputReportLength = layout.inputReportLength,
                                       .outputReportLength = layout.outputReportLength},
      m_queue(layout.numbered), m_received(kReceiveBufferSize)
{
}

bool HidapiDevice::write(std::span<const std::uint8_t> data)
{
    errno = 0;
    if (hid_write(m_handle.get(), data.data(), data.size()) != -1)
        return true;
    m_lastError = errorAfterFailure();
    return false;
}

HidReadResult HidapiDevice::read(std::span<std::uint8_t> buf, int timeoutMs)
{
    // Take in all that is already waiting, so our queue bound and drop rule
    // apply rather than the OS's.
    Fetch fetched = Fetch::Report;
    while (fetched == Fetch::Report)
        fetched = fetch(0);
    if (m_queue.empty() && fetched == Fetch::Nothing)
        fetched = fetch(std::max(timeoutMs, 0));

    if (!m_queue.empty())
        return {HidReadStatus::Ok, m_queue.pop(buf)};
    return {fetched == Fetch::Error ? HidReadStatus::Error : HidReadStatus::Timeout, 0};
}

HidapiDevice::Fetch HidapiDevice::fetch(int timeoutMs)
{
    errno = 0;
    const int count = hid_read_timeout(m_handle.get(), m_received.data(), m_received.size(), timeoutMs);
    if (count < 0) {
        m_lastError = errorAfterFailure();
        return Fetch::Error;
    }
    if (count == 0)
        return Fetch::Nothing;
    m_queue.push(std::span(m_received).first(static_cast<std::size_t>(count)));
    return Fetch::Report;
}

bool HidapiDevice::setInputQueueLength(int reports)
{
    return m_queue.setCapacity(reports);
}

std::optional<int> HidapiDevice::inputQueueLength() const
{
    return m_queue.capacity();
}

std::optional<HidAttributes> HidapiDevice::attributes() const
{
    const hid_device_info* info = hid_get_device_info(m_handle.get());
    if (!info)
        return std::nullopt;
    return HidAttributes{
        .vendorId = info->vendor_id, .productId = info->product_id, .version = info->release_number};
}

} // namespace pelmora
