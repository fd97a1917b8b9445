// SPDX-License-Identifier: MIT
#include "controller_session.h"

#include "hid/clock.h"
#include "owner_locks.h"
#include "records.h"
#include "sinks.h"
#include "text_format.h"
#include "transport.h"

#include <algorithm>
#include <span>

namespace pelmora {

// How one query reports its failures.
struct ControllerSession::Query {
    const char* name; // also the prefix of the invalid-reply message
    std::uint8_t code;
    const char* readFailed; // shown when the read fails or times out
};

namespace {

// A trace of the request as written: prefix, each byte, a blank line.
std::string requestTrace(const char* prefix, const ControllerLink& link)
{
    const auto length = std::min<std::size_t>(link.caps.outputReportLength, kReportSize);
    return prefix + traceBytes(std::span(link.request.data(), length)) + "\n\n";
}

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

ControllerSession::ControllerSession(HidBackend& backend, LinkContext context, std::uint16_t vendorId)
    : m_backend(backend), m_ctx(context), m_vendorId(vendorId)
{
    m_rxLink.board = "rx";
    m_txLink.board = "tx";
}

ControllerLink& ControllerSession::linkFor(ChipType chip)
{
    return chip == eCT_RX ? m_rxLink : m_txLink;
}

const ControllerLink& ControllerSession::linkFor(ChipType chip) const
{
    return chip == eCT_RX ? m_rxLink : m_txLink;
}

BoardListener& ControllerSession::listenerFor(ChipType chip) const
{
    static BoardListener nobody;
    BoardListener* listener = chip == eCT_RX ? m_rxListener : m_txListener;
    return listener ? *listener : nobody;
}

void ControllerSession::setListener(ChipType chip, BoardListener* listener)
{
    (chip == eCT_RX ? m_rxListener : m_txListener) = listener;
}

const std::string& ControllerSession::serialText(ChipType chip) const
{
    return chip == eCT_RX ? m_strRxSerial : m_strTxSerial;
}

bool ControllerSession::knownChip(ChipType chip, const char* command)
{
    if (chip == eCT_RX || chip == eCT_TX)
        return true;
    m_ctx.messages.show(strprintf("%s: Unknown Chip Type", command));
    return false;
}

bool ControllerSession::refuseWhenBusy(ChipType chip, const char* command)
{
    if (!linkFor(chip).busy)
        return false;
    m_ctx.messages.show(
        strprintf("%s was not carried out: the %s controller is still busy with another command.", command,
                  chip == eCT_RX ? "Rx" : "Tx"));
    return true;
}

// ---- discovery -------------------------------------------------------------

void ControllerSession::DetectControllers()
{
    discover(false);
}

void ControllerSession::SurveyControllers()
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

std::vector<ChipType> ControllerSession::FindMissingControllers()
{
    if (m_rxLink.busy || m_txLink.busy)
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
        return QueryNewController(m_ctx, writeHandle, readHandle.get(), device, caps, code, reply);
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

// ---- queries ---------------------------------------------------------------

bool ControllerSession::runQuery(ChipType chip, const Query& query, Report& reply)
{
    ControllerLink& link = linkFor(chip);
    link.request[kReportId] = 0;
    link.request[kRequestKind] = kKindQuery;
    link.request[kRequestCode] = query.code;
    // A failed write was reported already; the read below then fails too.
    (void)WriteReport(m_ctx, link.writeHandle, wireName(link), link.request, link.caps);
    link.busy = true;
    std::size_t numRead = 0;
    const int status = ReadReport(m_ctx, link.readHandle.get(), wireName(link), link.caps, reply, numRead);
    if (query.code == kCmdRows) {
        // The receiver traces every read, the transmitter only a completed one.
        if (chip == eCT_RX || status == kReadOk)
            traceIfListening(m_ctx.traces, [&] {
                return std::string(chip == eCT_RX ? "CPelmoraDlg::ReadRows eCT_RX "
                                                  : "CPelmoraDlg::ReadRows eCT_TX ") +
                       traceBytes(std::span(reply.data(), numRead)) + "\n\n";
            });
    }
    bool valid = false;
    if (status != kReadOk)
        m_ctx.messages.show(query.readFailed);
    else if (!isValidReply(reply, numRead, query.code))
        m_ctx.messages.show(strprintf("%s: numRead: %ld inputReport[0]: %d", query.name,
                                      static_cast<long>(numRead), reply[kReplyCode]));
    else
        valid = true;
    link.busy = false;
    return valid;
}

bool ControllerSession::ReadRows(ChipType chip)
{
    if (!knownChip(chip, "ReadRows") || refuseWhenBusy(chip, "ReadRows"))
        return false;
    Report reply{};
    if (!runQuery(chip, {"ReadRows", kCmdRows, "ReadReport returned with error"}, reply))
        return false;
    RowImage rows{};
    std::copy_n(reply.begin() + kReplyData, rows.size(), rows.begin());
    listenerFor(chip).ChipRowsRcvd(rows);
    return true;
}

// The listener hears the flag in every case, false after any failure.
bool ControllerSession::ReadDirty(ChipType chip)
{
    Report reply{};
    const bool valid = !refuseWhenBusy(chip, "ReadDirty") &&
                       runQuery(chip, {"ReadDirty", kCmdDirty, "ReadDirty returned with error"}, reply);
    listenerFor(chip).DirtyRcvd(valid && reply[kReplyData] != 0);
    return valid;
}

std::optional<std::uint16_t> ControllerSession::byteQuery(ChipType chip, const Query& query)
{
    if (refuseWhenBusy(chip, query.name))
        return std::nullopt;
    Report reply{};
    if (!runQuery(chip, query, reply))
        return std::nullopt;
    return reply[kReplyData];
}

std::uint16_t ControllerSession::getAutoSynthBand(ChipType chip)
{
    return readAutoSynthBand(chip).value_or(0);
}

std::optional<std::uint16_t> ControllerSession::readAutoSynthBand(ChipType chip)
{
    return byteQuery(chip, {"getAutoSynthBand", kCmdAutoSynthBand, "getAutoSynthBand returned with error"});
}

std::uint16_t ControllerSession::getResetCount(ChipType chip)
{
    return byteQuery(chip, {"getResetCount", kCmdResetCount, "getResetCount returned with error"})
        .value_or(0);
}

void ControllerSession::ReadSerialNumber(ChipType chip)
{
    if (!knownChip(chip, "ReadRows") || refuseWhenBusy(chip, "ReadSerialNumber"))
        return;
    Report reply{};
    if (!runQuery(chip, {"ReadSerialNumber", kCmdSerialNumber, "ReadReport returned with error"}, reply))
        return;
    SerialNumberRecord record{};
    std::copy_n(reply.begin() + kReplyData, record.size(), record.begin());
    std::string text = serialTextOf(record);
    if (chip == eCT_RX) {
        listenerFor(chip).SerialNumberRcvd(record);
        m_strRxSerial = std::move(text);
    } else {
        m_strTxSerial = std::move(text);
        listenerFor(chip).SerialNumberRcvd(record);
    }
}

void ControllerSession::ReadFirmwareVersion(ChipType chip)
{
    if (refuseWhenBusy(chip, "ReadFirmwareVersion"))
        return;
    Report reply{};
    if (!runQuery(chip,
                  {"ReadFirmwareVersion", kCmdFirmwareVersion, "ReadFirmwareVersion returned with error"},
                  reply))
        return;
    FirmwareVersionRecord record{};
    std::copy_n(reply.begin() + kReplyData, record.size(), record.begin());
    listenerFor(chip).FirmwareVersionRcvd(record);
}

// ---- actions ---------------------------------------------------------------

void ControllerSession::finishAction(ControllerLink& link)
{
    // The result was reported by WriteReport; the pause gives the controller
    // time to act before the next request either way.
    m_ctx.clock.sleepMs(kActionPauseMs);
    link.busy = false;
}

bool ControllerSession::runAction(ChipType chip, const char* command, std::uint8_t code,
                                  std::optional<std::uint8_t> argument)
{
    if (refuseWhenBusy(chip, command))
        return false;
    ControllerLink& link = linkFor(chip);
    link.request[kReportId] = 0;
    link.request[kRequestKind] = kKindAction;
    link.request[kRequestCode] = code;
    if (argument)
        link.request[kRequestArgs] = *argument;
    if (code == kCmdSaveToNvram)
        traceIfListening(m_ctx.traces, [&] { return requestTrace("CPelmoraDlg::SaveToNVRAM ", link); });
    link.busy = true;
    const bool written = WriteReport(m_ctx, link.writeHandle, wireName(link), link.request, link.caps);
    finishAction(link);
    return written;
}

bool ControllerSession::SendRows(ChipType chip, const SendImage& rows)
{
    if (!knownChip(chip, "SendRows") || refuseWhenBusy(chip, "SendRows"))
        return false;
    ControllerLink& link = linkFor(chip);
    // Only the receiver starts from a clean buffer; the transmitter's bytes
    // after the rows keep whatever the last request left there.
    if (chip == eCT_RX)
        link.request.fill(0);
    link.request[kReportId] = 0;
    link.request[kRequestKind] = kKindAction;
    link.request[kRequestCode] = kCmdRows;
    std::copy(rows.begin(), rows.end(), link.request.begin() + kRequestArgs);
    link.busy = true;
    traceIfListening(m_ctx.traces, [&] {
        return requestTrace(chip == eCT_RX ? "CPelmoraDlg::SendRowsRX " : "CPelmoraDlg::SendRowsTX ", link);
    });
    const bool written = WriteReport(m_ctx, link.writeHandle, wireName(link), link.request, link.caps);
    finishAction(link);
    return written;
}

void ControllerSession::SaveToNVRAM(ChipType chip)
{
    (void)runAction(chip, "SaveToNVRAM", kCmdSaveToNvram);
}

void ControllerSession::ReloadRows(ChipType chip)
{
    (void)runAction(chip, "ReloadRows", kCmdReloadRows);
}

bool ControllerSession::setAutoSynthBand(ChipType chip, std::uint8_t value)
{
    return runAction(chip, "setAutoSynthBand", kCmdAutoSynthBand, value);
}

// ---- poll ------------------------------------------------------------------

void ControllerSession::OnTimer()
{
    if (m_rxLink.busy || m_txLink.busy)
        return;
    PollController(eCT_RX);
    PollController(eCT_TX);
}

void ControllerSession::PollController(ChipType chip)
{
    ControllerLink& link = linkFor(chip);
    if (!link.present || link.busy)
        return;
    link.busy = true;
    link.request[kReportId] = 0;
    link.request[kRequestKind] = kKindQuery;
    link.request[kRequestCode] = kCmdReadAD;
    if (!WriteReport(m_ctx, link.writeHandle, wireName(link), link.request, link.caps)) {
        ConnectionLost(chip);
        link.busy = false;
        return;
    }
    Report reply{};
    std::size_t numRead = 0;
    if (ReadReport(m_ctx, link.readHandle.get(), wireName(link), link.caps, reply, numRead) == kReadOk) {
        if (numRead != kReportSize) {
            // Once per run of failures: shown on every tick, the box would
            // come back as soon as it is closed and the program could not be used.
            if (!link.readAdFailureShown) {
                link.readAdFailureShown = true;
                m_ctx.messages.show("ReadAD: Read A/D Failed");
            }
        } else if (reply[kReplyCode] == kCmdReadAD) {
            link.readAdFailureShown = false;
            ADRecord record{};
            for (std::size_t i = 0; i < record.size(); ++i)
                record[i] = static_cast<std::uint16_t>(reply[kReplyData + 2 * i] << 8 |
                                                       reply[kReplyData + 2 * i + 1]);
            listenerFor(chip).ADValuesRcvd(record);
        }
        // A full reply to another request is a late answer: dropped quietly.
    }
    link.busy = false;
}

void ControllerSession::ConnectionLost(ChipType chip)
{
    ControllerLink& link = linkFor(chip);
    link.present = false;
    // Examined again at the next look, in case the controller is still listed.
    m_examinedPaths.erase(link.path);
    m_ctx.messages.show(chip == eCT_RX ? "Connection to Rx Controller Lost"
                                       : "Connection to Tx Controller Lost");
    listenerFor(chip).ConnectionLost();
}

} // namespace pelmora
