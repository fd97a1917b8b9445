// SPDX-License-Identifier: MIT
#include "discovery_report.h"

#include "base/text_format.h"
#include "code_page.h"
#include "records.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pelmora {

namespace {

// The installed udev rule; README.md, "Real hardware", adds it by hand.
constexpr const char* kAccessHint =
    "your user may not open the controllers: they need the udev rule " PELMORA_UDEV_RULE
    ", which the Debian package and cmake --install put there (README.md, \"Real hardware\", tells how to "
    "add it by hand); with the rule in place, run sudo udevadm control --reload && sudo udevadm trigger "
    "and re-plug the controllers";

// EACCES and EPERM both count as denied access. An interface without a problem holds an empty
// optional, which equals no enumerator, so it does not match here.
bool accessDenied(const DiscoveredInterface& found)
{
    return found.problem == DiscoveryProblem::OpenFailed && (found.error == EACCES || found.error == EPERM);
}

std::string openFailure(int error)
{
    // Zero carries no reason, and strerror(0) would add a text for success to a sentence about a
    // failure.
    if (error == 0)
        return "cannot be opened";
    return std::string("cannot be opened: ") + std::strerror(error);
}

std::string problemText(const DiscoveredInterface& found)
{
    // The caller has to make sure that problem is set, since an empty optional must not be
    // dereferenced.
    switch (*found.problem) {
    case DiscoveryProblem::OpenFailed:
        return openFailure(found.error);
    case DiscoveryProblem::ReportLengths:
        return strprintf("was refused: reports of %u bytes in and %u out (0: unknown); the controllers use "
                         "%zu each way",
                         found.caps.inputReportLength, found.caps.outputReportLength, kReportSize);
    case DiscoveryProblem::QueueRefused:
        return strprintf("was refused: its input queue cannot be set to %d reports", kInputQueueReports);
    case DiscoveryProblem::NoBoardType:
        return "gave no board type (no valid reply to the board-type request)";
    case DiscoveryProblem::UnknownBoardType:
        return strprintf("reported board type %d, neither a receiver (%d) nor a transmitter (%d)",
                         found.boardType, kBoardTypeReceiver, kBoardTypeTransmitter);
    case DiscoveryProblem::InUse:
        return inUseText(found.owner);
    case DiscoveryProblem::LockFailed:
        return "cannot be locked for this program: " + escapeControls(found.lockError);
    }
    return {};
}

// Adds at most one line, and none once a controller of this kind is attached. With wanted "A7" and
// two unattached receivers whose serial numbers read "A1" and "A2", the line is: no receiver has
// serial number A7; receivers found: A1, A2.
void addUnmetChoice(std::vector<std::string>& lines, const DiscoveryReport& report, const std::string& wanted,
                    int boardType, const char* kind)
{
    if (wanted.empty())
        return;
    std::string serials;
    for (const DiscoveredInterface& found : report.found) {
        // An interface with a problem may still carry the default board type -1 or an unknown one,
        // so it is not counted as a controller of either kind.
        if (found.problem || found.boardType != boardType)
            continue;
        // Discovery compares the serial number before it attaches a controller, so with a choice
        // given, an attached one of this kind has met it.
        if (found.attached)
            return;
        if (found.serial)
            serials += (serials.empty() ? "" : ", ") + escapeControls(serialTextUtf8(*found.serial));
    }
    lines.push_back("no " + std::string(kind) + " has serial number " + escapeControls(wanted) + "; " + kind +
                    "s found: " + (serials.empty() ? "none" : serials));
}

} // namespace

std::string serialTextUtf8(const SerialNumberRecord& record)
{
    return codePageToUtf8(serialTextOf(record));
}

std::vector<std::string> unmetChoices(const DiscoveryReport& report, const ControllerChoice& choice)
{
    std::vector<std::string> lines;
    addUnmetChoice(lines, report, choice.rxSerial, kBoardTypeReceiver, "receiver");
    addUnmetChoice(lines, report, choice.txSerial, kBoardTypeTransmitter, "transmitter");
    return lines;
}

// An empty report can still yield several lines: with both serial numbers chosen and nothing
// found, the vendor id line is followed by one unmet choice for the receiver and one for the
// transmitter.
std::vector<std::string> discoveryFindings(const DiscoveryReport& report, const ControllerChoice& choice,
                                           std::uint16_t vendorId)
{
    std::vector<std::string> lines;
    if (report.found.empty())
        lines.push_back(
            strprintf("no HID device has vendor id %04x (%zu HID interface%s found; controllers with "
                      "another vendor id need --vendor-id)",
                      vendorId, report.interfaces, report.interfaces == 1 ? "" : "s"));
    for (const DiscoveredInterface& found : report.found)
        if (found.problem)
            lines.push_back(strprintf("#%d %s: ", found.device, escapeControls(found.path).c_str()) +
                            problemText(found));
    // Added once, however many interfaces were denied, and after the lines that name them.
    if (std::ranges::any_of(report.found, accessDenied))
        lines.emplace_back(kAccessHint);
    // The returned vector lives until the loop ends, so its strings can be moved out rather than
    // copied.
    for (std::string& line : unmetChoices(report, choice))
        lines.push_back(std::move(line));
    return lines;
}

} // namespace pelmora
