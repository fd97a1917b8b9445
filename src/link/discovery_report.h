// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "hid/hid_backend.h"
#include "hid/owner_line.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// Which controller of each kind to use when several kits are attached: the
// one whose serial number (as UTF-8 text) is given; empty: the first found.
struct ControllerChoice {
    std::string rxSerial;
    std::string txSerial;
};

// Why an interface with our vendor id is no controller we can use.
enum class DiscoveryProblem {
    OpenFailed,       // the platform would not open it (error says why)
    ReportLengths,    // its reports do not fit the 33-byte protocol
    QueueRefused,     // its input queue could not be set to 32 reports
    NoBoardType,      // no valid reply to the board-type request
    UnknownBoardType, // a board type that is neither receiver nor transmitter
    InUse,            // another process holds its lock; it was not opened
    LockFailed,       // its lock file could not be used (lockError says why); it was not opened
};

// One interface with our vendor id, as discovery left it.
struct DiscoveredInterface {
    int device = -1; // position in the enumeration
    std::string path;
    std::optional<DiscoveryProblem> problem; // none: a receiver or transmitter controller
    int error = 0;                           // OpenFailed: the platform's error code
    HidCapabilities caps;                    // ReportLengths: what it has
    int boardType = -1;
    std::optional<SerialNumberRecord> serial;      // when discovery asked it
    std::optional<FirmwareVersionRecord> firmware; // when a survey asked it
    bool attached = false;                         // became the receiver's or transmitter's link
    std::optional<OwnerLine> owner;                // InUse: the holder, when its lock names it
    std::string lockError;                         // LockFailed: why, worded for the user
};

// What discovery saw, so that "nothing found" can say why.
struct DiscoveryReport {
    std::size_t interfaces = 0;             // HID interfaces enumerated, of any vendor
    std::vector<DiscoveredInterface> found; // those with our vendor id, in enumeration order
};

// The serial number as UTF-8 text, from the record's code-page bytes.
[[nodiscard]] std::string serialTextUtf8(const SerialNumberRecord& record);

// What kept controllers from use, one sentence each: devices that could not
// be opened (with the way to grant access), ones another program holds
// (naming it and how to reach it), refused or silent controllers, a
// serial-number choice that matched nothing (naming the serials found), or no
// device with the vendor id at all. Device texts come escaped.
[[nodiscard]] std::vector<std::string>
discoveryFindings(const DiscoveryReport& report, const ControllerChoice& choice, std::uint16_t vendorId);

// A serial-number choice of either kind that matched no controller, naming
// the serial numbers found; empty when every choice was met.
[[nodiscard]] std::vector<std::string> unmetChoices(const DiscoveryReport& report,
                                                    const ControllerChoice& choice);

} // namespace pelmora
