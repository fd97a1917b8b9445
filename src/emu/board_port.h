// SPDX-License-Identifier: MIT
#pragma once

#include "base/clock.h"
#include "emu/fault.h"
#include "emu/state_directory.h"
#include "emu/virtual_board.h"
#include "hid/hid_backend.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelmora::emu {

// One device on the virtual USB bus: the firmware behind it, the reports on
// their way back and in the input queue, its faults, and where its state is
// saved. Every handle opened on the device shares it.
class BoardPort {
public:
    struct Setup {
        HidInterfaceInfo info;
        std::optional<VirtualBoard> firmware; // none: never answers
        std::vector<Fault> faults;
        std::shared_ptr<StateDirectory> stateDirectory; // none: kept in memory
        std::string stateFile;
    };

    static constexpr double kLatencyMs = 2;
    static constexpr double kLateLatencyMs = 150; // beyond the host's 100 ms read bound
    static constexpr std::size_t kShortReplyBytes = 16;
    static constexpr std::uint8_t kMismatchFlag = 0x80; // no command code has bit 7 set
    static constexpr int kDefaultQueueLength = 32;

    // The clock must outlive the port.
    BoardPort(Clock& clock, Setup setup);

    // 0, or the platform error code that refuses a new handle on the device.
    [[nodiscard]] int openError() const;
    // Whether the device is on the bus now, and how often it came back
    // (the plug-in a handle opened now belongs to).
    [[nodiscard]] bool listed();
    [[nodiscard]] std::size_t plugIn();

    // Through a handle of the given plug-in, which fails once the device is
    // unplugged, for good. 0, or the platform error code of the failure.
    [[nodiscard]] int write(std::span<const std::uint8_t> data, std::size_t plugIn);
    [[nodiscard]] HidReadResult read(std::span<std::uint8_t> buf, int timeoutMs, std::size_t plugIn);

    // 2 to 512 reports, as the platform allows.
    [[nodiscard]] bool setQueueLength(int reports);
    [[nodiscard]] int queueLength() const { return m_queueLength; }

    // False for a device without our firmware.
    [[nodiscard]] bool powerCycle();

    // The video skews, past the report protocol. Each fails while the
    // controller is unplugged or on a board without a video interface;
    // changes are kept like the rows.
    [[nodiscard]] std::optional<VideoSkews> readVideoSkews();
    [[nodiscard]] bool writeVideoSkews(const VideoSkews& skews);
    [[nodiscard]] bool saveVideoSkews();

    [[nodiscard]] const HidInterfaceInfo& info() const { return m_info; }
    [[nodiscard]] const VirtualBoard* firmware() const { return m_firmware ? &*m_firmware : nullptr; }

private:
    struct InFlight {
        double readyAtMs;
        std::vector<std::uint8_t> bytes;
    };

    [[nodiscard]] bool unplugged(double nowMs) const;
    // A device plugged back in starts again, as from power-on.
    void catchUp(double nowMs);
    [[nodiscard]] bool reachable(std::size_t plugIn, double nowMs);
    // Moves the replies that are ready by nowMs into the input queue.
    void arrive(double nowMs);
    void trimQueue();
    void persist();

    Clock& m_clock;
    HidInterfaceInfo m_info;
    std::optional<VirtualBoard> m_firmware;
    std::vector<Fault> m_faults;
    std::shared_ptr<StateDirectory> m_stateDirectory;
    std::string m_stateFile;

    std::deque<InFlight> m_inFlight; // by readyAtMs
    std::deque<std::vector<std::uint8_t>> m_queue;
    int m_queueLength = kDefaultQueueLength;
    std::size_t m_plugIns = 0; // plug-ins the firmware has restarted for
};

} // namespace pelmora::emu
