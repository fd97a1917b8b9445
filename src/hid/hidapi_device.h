// SPDX-License-Identifier: MIT
#pragma once

#include "hid_backend.h"
#include "hidapi_library.h"
#include "input_report_queue.h"
#include "report_descriptor.h"

#include <memory>

struct hid_device_;

namespace pelmora {

// One hidapi handle on a HID interface. Input reports pass through our own
// queue so that its length and drop rule are the same on every platform.
class HidapiDevice final : public HidDevice {
public:
    // Takes ownership of handle; layout comes from the interface's report
    // descriptor (all zero when it could not be read).
    HidapiDevice(hid_device_* handle, const ReportLayout& layout);

    [[nodiscard]] bool write(std::span<const std::uint8_t> data) override;
    [[nodiscard]] HidReadResult read(std::span<std::uint8_t> buf, int timeoutMs) override;
    [[nodiscard]] bool setInputQueueLength(int reports) override;
    [[nodiscard]] std::optional<int> inputQueueLength() const override;
    [[nodiscard]] std::optional<HidAttributes> attributes() const override;
    [[nodiscard]] HidCapabilities capabilities() const override { return m_capabilities; }
    [[nodiscard]] int lastError() const override { return m_lastError; }

private:
    struct Closer {
        void operator()(hid_device_* handle) const;
    };
    enum class Fetch { Report, Nothing, Error };

    // Waits at most timeoutMs for one report from hidapi and queues it.
    Fetch fetch(int timeoutMs);

    HidapiLibrary m_library; // outlives the handle
    std::unique_ptr<hid_device_, Closer> m_handle;
    HidCapabilities m_capabilities;
    InputReportQueue m_queue;
    std::vector<std::uint8_t> m_received; // one report as hidapi hands it over
    int m_lastError = 0;
};

} // namespace pelmora
