// SPDX-License-Identifier: MIT
#pragma once

#include "base/clock.h"
#include "base/result.h"
#include "emu/board_kind.h"
#include "emu/fault.h"
#include "emu/virtual_board.h"
#include "emu/wire.h"
#include "hid/hid_backend.h"
#include "hid/owner_line.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::emu {

class BoardPort;
class StateDirectory;

struct VirtualBackendConfig {
    std::vector<BoardKind> boards{BoardKind::Receiver, BoardKind::Transmitter};
    std::vector<BoardFault> faults;
    // None: the boards live in memory only and start from the factory state.
    std::optional<std::filesystem::path> stateDirectory;
    // Our controllers' vendor id; follows --vendor-id so detection still finds them.
    std::uint16_t vendorId = wire::kControllerVendorId;
    // The program the state directory names as its holder.
    OwnerLine owner{};
};

// The kit's USB controllers without hardware: boards at paths "sim:0",
// "sim:1"... in list order; an unplugged one is not listed until it is
// plugged back in. Replies take time on the given clock, so with a virtual
// clock a late reply arrives late without anyone sleeping. Boards kept in a
// state directory are locked under its absolute path and theirs
// ("/home/me/sim/sim:0"), so programs on two directories never meet; boards
// in memory only are no other program's to lock.
class VirtualBackend final : public HidBackend {
public:
    // Fails if a fault names a board that is not in the list, or if the state
    // directory cannot be used (another program holds it, or it cannot be created).
    // The clock must outlive the backend and every device opened on it.
    [[nodiscard]] static Result<std::unique_ptr<VirtualBackend>> create(const VirtualBackendConfig& config,
                                                                        Clock& clock);
    ~VirtualBackend() override;

    [[nodiscard]] std::vector<HidInterfaceInfo> enumerate() override;
    // Any number of handles per path; they share the board and its input queue.
    [[nodiscard]] std::unique_ptr<HidDevice> open(const std::string& path) override;
    // The board list position of a path; nothing for a path not of ours.
    [[nodiscard]] std::optional<std::size_t> positionOf(const std::string& path) const;
    [[nodiscard]] int openError() const override { return m_openError; }
    [[nodiscard]] std::string lockName(const std::string& path) const override;

    // Off and on: rows and band flag from the non-volatile copy, one more
    // reset counted, reports in flight lost. False for a board without our firmware.
    [[nodiscard]] bool powerCycle(std::size_t board);

    // A board's video skews, as the maker's video library reaches them (not
    // through reports). Each fails for a position without a board that has a
    // video interface, and while that board's controller is unplugged.
    [[nodiscard]] std::optional<VideoSkews> readVideoSkews(std::size_t board);
    [[nodiscard]] bool writeVideoSkews(std::size_t board, const VideoSkews& skews);
    [[nodiscard]] bool saveVideoSkews(std::size_t board);

    [[nodiscard]] std::size_t boardCount() const { return m_ports.size(); }
    // The firmware at a position; null for another vendor's device.
    [[nodiscard]] const VirtualBoard* board(std::size_t index) const;

    // State-file problems since the last call, for the caller to show:
    // warnings (a file moved aside) and errors (a failed save).
    [[nodiscard]] std::vector<std::string> takeWarnings();
    [[nodiscard]] std::vector<std::string> takeErrors();
    // From now on each state-file problem goes to handler as it happens.
    void setProblemHandler(std::function<void(const std::string&)> handler);
    // Names the state directory's holder anew; the reason if that fails.
    [[nodiscard]] std::optional<std::string> setOwner(const OwnerLine& owner);

private:
    VirtualBackend(std::vector<std::shared_ptr<BoardPort>> ports,
                   std::shared_ptr<StateDirectory> stateDirectory);

    std::vector<std::shared_ptr<BoardPort>> m_ports;
    std::shared_ptr<StateDirectory> m_stateDirectory;
    std::filesystem::path m_lockRoot; // the state directory, absolute; empty without one
    int m_openError = 0;
    // The link's worker and the window's thread both reach the boards: one at a time.
    std::shared_ptr<std::recursive_mutex> m_boards = std::make_shared<std::recursive_mutex>();
};

} // namespace pelmora::emu
