// SPDX-License-Identifier: MIT
// Discovery: which HID interfaces are our controllers, and attaching them to
// the session's links.
#include "controller_session.h"

#include "base/sinks.h"
#include "base/text_format.h"
#include "owner_locks.h"
#include "transport.h"

#include <algorithm>

namespace pelmora {

namespace {

// The request and reply buffers hold one report of 33 bytes; a longer one
// would be cut, an unknown one could not be sent at all.
bool supportedReportLengths(const HidCapabilities& caps)
{
    const auto fits = [](std::uint16_t length) { return length > 0 && length <= kReportSize; };
    return fits(caps.inputReportLength) && fits(caps.outputReportLength);
}

// The link a controller of this board type goes to.
ChipType chipOf(int boardType)
{
    return boardType == kBoardTypeReceiver ? eCT_RX : eCT_TX;
}

} // namespace

void ControllerSession::DetectControllers()
{
    discover(false);
}

void ControllerSession::surveyControllers()
{
    discover(true);
}

void ControllerSession::discover(bool survey)
{
    for (ControllerLink* link : {&m_rxLink, &m_txLink}) {
        link->present = false;
        link->busy = false;
    }
    m_examinedPaths.clear();
    m_report = {};
    examineNewInterfaces(survey);
}

std::vector<ChipType> ControllerSession::findMissingControllers()
{
    if (m_rxLink.busy || m_txLink.busy || !workerIdle())
        return {};
    const bool rxMissing = !m_rxLink.present;
    const bool txMissing = !m_txLink.present;
    if (!rxMissing && !txMissing)
        return {};
    examineNewInterfaces(false);
    std::vector<ChipType> found;
    if (rxMissing && m_rxLink.present)
        found.push_back(eCT_RX);
    if (txMissing && m_txLink.present)
        found.push_back(eCT_TX);
    return found;
}

bool ControllerSession::attachedTo(const std::string& path) const
{
    return (m_rxLink.present && m_rxLink.path == path) || (m_txLink.present && m_txLink.path == path);
}

DiscoveredInterface& ControllerSession::reportInterface(int device, const std::string& path)
{
    // What became of it the last time it was examined is out of date now.
    const auto earlier = std::ranges::find(m_report.found, path, &DiscoveredInterface::path);
    DiscoveredInterface& found = earlier != m_report.found.end() ? *earlier : m_report.found.emplace_back();
    found = {};
    found.device = device;
    found.path = path;
    return found;
}

bool ControllerSession::takeLock(int device, const std::string& path, std::shared_ptr<DeviceLock>& lock)
{
    const std::string name = m_ctx.ownerLocks ? m_backend.lockName(path) : std::string();
    if (name.empty())
        return true;
    LockAttempt attempt = m_ctx.ownerLocks->acquire(name);
    if (attempt.lock) {
        lock = std::move(attempt.lock);
        return true;
    }
    DiscoveredInterface& found = reportInterface(device, path);
    found.problem = attempt.inUse ? DiscoveryProblem::InUse : DiscoveryProblem::LockFailed;
    found.owner = std::move(attempt.owner);
    found.lockError = std::move(attempt.error);
    // Tried again at the next look: its holder may have let it go by then.
    m_examinedPaths.erase(path);
    return false;
}

void ControllerSession::examineNewInterfaces(bool survey)
{
    // A box discovery shows holds the links as a command's does.
    struct Discovering {
        explicit Discovering(bool& flag) : m_flag(flag) { m_flag = true; }
        ~Discovering() { m_flag = false; }
        Discovering(const Discovering&) = delete;
        Discovering& operator=(const Discovering&) = delete;
        bool& m_flag;
    } const discovering(m_discovering);
    const std::vector<HidInterfaceInfo> interfaces = m_backend.enumerate();
    const auto gone = [&](const std::string& path) {
        return std::ranges::none_of(interfaces,
                                    [&](const HidInterfaceInfo& info) { return info.path == path; });
    };
    std::erase_if(m_examinedPaths, gone);
    std::erase_if(m_report.found, [&](const DiscoveredInterface& found) { return gone(found.path); });
    m_report.interfaces = interfaces.size();
    for (std::size_t i = 0; i < interfaces.size() && (survey || !(m_rxLink.present && m_txLink.present));
         ++i) {
        const int index = static_cast<int>(i);
        const std::string& path = interfaces[i].path;
        const bool ours = interfaces[i].vendorId == m_vendorId;
        // hidapi lists a controller once per top-level collection, all on one
        // node: opening it again would put a second reply into the queue of
        // the link that has it.
        if (attachedTo(path) || !m_examinedPaths.insert(path).second)
            continue;
        // Before the device is opened: on hidraw every open handle receives
        // every reply, so even a board-type request of ours would put a stray
        // reply into the queue of the program that holds it.
        std::shared_ptr<DeviceLock> lock;
        if (ours && !takeLock(index, path, lock))
            continue;
        std::unique_ptr<HidDevice> writeHandle = m_backend.open(path);
        if (!writeHandle) {
            // Only the enumeration tells whose device it was; "permission denied"
            // on one of ours must not look like "nothing connected".
            if (ours) {
                DiscoveredInterface& found = reportInterface(index, path);
                found.problem = DiscoveryProblem::OpenFailed;
                found.error = m_backend.openError();
            }
            continue;
        }
        const std::optional<HidAttributes> attributes = writeHandle->attributes();
        if (!attributes)
            break;
        if (attributes->vendorId != m_vendorId)
            continue;
        DiscoveredInterface& found = reportInterface(index, path);
        found.caps = writeHandle->capabilities();
        examine(found, std::move(writeHandle), std::move(lock), survey);
    }
}

void ControllerSession::examine(DiscoveredInterface& found, std::unique_ptr<HidDevice> writeHandle,
                                std::shared_ptr<DeviceLock> lock, bool survey)
{
    const std::string device = wireDeviceName(found.device);
    const HidCapabilities caps = found.caps;
    if (!supportedReportLengths(caps)) {
        // Kept text (docs/architecture.md, "Kept names").
        traceIfListening(m_ctx.traces, [&] {
            return strprintf("CPelmoraDlg::DetectControllers %s %s refused: reports of %u bytes in and "
                             "%u out (0: unknown); the controllers use %zu each way\n\n",
                             device.c_str(), found.path.c_str(), caps.inputReportLength,
                             caps.outputReportLength, kReportSize);
        });
        found.problem = DiscoveryProblem::ReportLengths;
        return;
    }
    std::unique_ptr<HidDevice> readHandle = m_backend.open(found.path);
    if (!writeHandle->setInputQueueLength(kInputQueueReports) ||
        writeHandle->inputQueueLength() != kInputQueueReports) {
        found.problem = DiscoveryProblem::QueueRefused;
        return;
    }
    // Replies are read through the second handle; give it the same queue.
    if (readHandle)
        (void)readHandle->setInputQueueLength(kInputQueueReports); // a refusal shows up as lost replies
    if (ReadBoardType(m_ctx, writeHandle, readHandle.get(), device, caps, found.boardType) != 0) {
        writeHandle.reset();
        m_ctx.messages.show("ReadBoardType failed");
        found.problem = DiscoveryProblem::NoBoardType;
        return;
    }
    if (found.boardType != kBoardTypeReceiver && found.boardType != kBoardTypeTransmitter) {
        found.problem = DiscoveryProblem::UnknownBoardType;
        return;
    }
    const std::string& chosen = found.boardType == kBoardTypeReceiver ? m_choice.rxSerial : m_choice.txSerial;
    Report reply{};
    const auto ask = [&](std::uint8_t code) {
        return queryNewController(m_ctx, writeHandle, readHandle.get(), device, caps, code, reply);
    };
    // Serial numbers are asked only where they choose a board, or for a list.
    if ((survey || (!chosen.empty() && !linkFor(chipOf(found.boardType)).present)) && ask(kCmdSerialNumber)) {
        found.serial.emplace();
        std::copy_n(reply.begin() + kReplyData, found.serial->size(), found.serial->begin());
    }
    if (survey && ask(kCmdFirmwareVersion)) {
        found.firmware.emplace();
        std::copy_n(reply.begin() + kReplyData, found.firmware->size(), found.firmware->begin());
    }
    if (!chosen.empty() && (!found.serial || serialTextUtf8(*found.serial) != chosen))
        return;
    found.attached = !linkFor(chipOf(found.boardType)).present;
    AttachController(found.boardType, found.device, found.path, std::move(writeHandle), std::move(readHandle),
                     std::move(lock), caps);
}

void ControllerSession::AttachController(int boardType, int device, const std::string& path,
                                         std::unique_ptr<HidDevice> writeHandle,
                                         std::unique_ptr<HidDevice> readHandle,
                                         std::shared_ptr<DeviceLock> lock, const HidCapabilities& caps)
{
    ControllerLink* link = nullptr;
    if (boardType == kBoardTypeReceiver && !m_rxLink.present)
        link = &m_rxLink;
    else if (boardType == kBoardTypeTransmitter && !m_txLink.present)
        link = &m_txLink;
    if (!link)
        return; // unknown board, or a second one of a kind: not used, and its lock let go
    link->writeHandle = std::move(writeHandle);
    link->readHandle = std::move(readHandle);
    link->lock = std::move(lock);
    link->caps = caps;
    link->deviceIndex = device;
    link->path = path;
    link->request = {}; // a board that comes back starts as it did at start-up
    link->busy = false;
    link->present = true;
}

} // namespace pelmora
