// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelmora {

// One HID interface as the platform enumerates it. Report lengths count the
// report-id byte, as the controller protocol numbers its bytes.
struct HidInterfaceInfo {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t version = 0;
    std::uint16_t inputReportLength = 0;
    std::uint16_t outputReportLength = 0;
};

struct HidAttributes {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t version = 0;
};

struct HidCapabilities {
    std::uint16_t inputReportLength = 0;
    std::uint16_t outputReportLength = 0;
};

enum class HidReadStatus { Ok, Error, Timeout };

struct HidReadResult {
    HidReadStatus status = HidReadStatus::Error;
    std::size_t count = 0; // bytes placed in the buffer, report-id byte included
};

// Platform error codes the link reports in its messages.
inline constexpr int kHidErrorInvalidHandle = 9; // EBADF: write on a closed handle
inline constexpr int kHidErrorNoDevice = 19;     // ENODEV: the device went away
inline constexpr int kHidErrorAccess = 13;       // EACCES: the user may not open the device

// One open handle on a HID interface. Closing is destruction.
class HidDevice {
public:
    virtual ~HidDevice() = default;

    // Writes one output report; data[0] is the report id (0 for unnumbered
    // reports). Blocks until the platform accepts it. False on failure, with
    // the platform's error code in lastError().
    [[nodiscard]] virtual bool write(std::span<const std::uint8_t> data) = 0;

    // Reads the oldest queued input report into buf, byte 0 being the report
    // id, waiting at most timeoutMs. A reply that arrives after the time-out
    // stays queued and is returned by the next read.
    [[nodiscard]] virtual HidReadResult read(std::span<std::uint8_t> buf, int timeoutMs) = 0;

    // Length of the input report queue, in reports; when full, the oldest
    // report is dropped.
    [[nodiscard]] virtual bool setInputQueueLength(int reports) = 0;
    [[nodiscard]] virtual std::optional<int> inputQueueLength() const = 0;

    [[nodiscard]] virtual std::optional<HidAttributes> attributes() const = 0;
    [[nodiscard]] virtual HidCapabilities capabilities() const = 0;

    [[nodiscard]] virtual int lastError() const = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // Every HID interface present, in the platform's enumeration order.
    [[nodiscard]] virtual std::vector<HidInterfaceInfo> enumerate() = 0;
    // Null when the path cannot be opened; openError() then tells why.
    [[nodiscard]] virtual std::unique_ptr<HidDevice> open(const std::string& path) = 0;
    // The platform's error code of the last open() that failed (EACCES:
    // permission denied); 0 when the backend cannot tell.
    [[nodiscard]] virtual int openError() const { return 0; }
    // The name under which a process locks the device at path before opening
    // it, the same for every program that can reach that device; empty when
    // no other process can reach it, so there is nothing to lock.
    [[nodiscard]] virtual std::string lockName(const std::string& /*path*/) const { return {}; }
};

} // namespace pelmora
