// SPDX-License-Identifier: MIT
// The session's links and clients, and the command set: queries, actions
// and the poll. Discovery is in controller_session_discovery.cpp.
#include "controller_session.h"

#include "base/change_observer.h"
#include "base/clock.h"
#include "base/sinks.h"
#include "base/text_format.h"
#include "link/link_worker.h"
#include "link/worker_sinks.h"
#include "records.h"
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

// Marks the link busy while it lives, for a command on the owner's thread.
// On the worker's thread the worker's run is what holds the link: the flag
// is the owner's alone.
class OwnerHold {
public:
    OwnerHold(ControllerLink& link, bool owner) : m_link(owner ? &link : nullptr)
    {
        if (m_link != nullptr)
            m_link->busy = true;
    }
    ~OwnerHold()
    {
        if (m_link != nullptr)
            m_link->busy = false;
    }
    OwnerHold(const OwnerHold&) = delete;
    OwnerHold& operator=(const OwnerHold&) = delete;

private:
    ControllerLink* m_link;
};

const char* lostText(ChipType chip)
{
    return chip == eCT_RX ? "Connection to Rx Controller Lost" : "Connection to Tx Controller Lost";
}

} // namespace

ControllerSession::ControllerSession(HidBackend& backend, LinkContext context, std::uint16_t vendorId)
    : m_backend(backend), m_ctx(context), m_vendorId(vendorId)
{
    m_rxLink.board = "rx";
    m_txLink.board = "tx";
}

ControllerSession::~ControllerSession() = default;

void ControllerSession::setWorker(LinkWorker* worker)
{
    m_worker = worker;
    m_workerSinks = worker != nullptr ? std::make_unique<WorkerSinks>(*worker, m_ctx) : nullptr;
}

bool ControllerSession::workerIdle() const
{
    return m_worker == nullptr || m_worker->idle();
}

bool ControllerSession::heldByMessage(ChipType chip) const
{
    return linkFor(chip).busy || m_discovering || (m_worker != nullptr && m_worker->insideOwnerTask());
}

void ControllerSession::onLink(std::function<void()> command)
{
    if (m_worker != nullptr)
        m_worker->submit(std::move(command));
    else
        command();
}

bool ControllerSession::onLinkThread() const
{
    return m_worker != nullptr && m_worker->onWorkerThread();
}

void ControllerSession::toOwner(std::function<void()> task)
{
    if (onLinkThread())
        m_worker->toOwner(std::move(task));
    else
        task();
}

RoutedMessageSink* ControllerSession::linkMessages()
{
    return onLinkThread() ? &m_workerSinks->messages() : nullptr;
}

LinkContext ControllerSession::context()
{
    return onLinkThread() ? m_workerSinks->context() : m_ctx;
}

// The client is looked up when it is told: a panel may close meanwhile. On
// the owner's thread (the poll's every tick) it is told at once, with
// nothing wrapped to hand over.
template <class Tell> void ControllerSession::tellClient(ChipType chip, Tell tell)
{
    if (onLinkThread())
        m_worker->toOwner([this, chip, tell] { tell(clientFor(chip)); });
    else
        tell(clientFor(chip));
}

ControllerLink& ControllerSession::linkFor(ChipType chip)
{
    return chip == eCT_RX ? m_rxLink : m_txLink;
}

const ControllerLink& ControllerSession::linkFor(ChipType chip) const
{
    return chip == eCT_RX ? m_rxLink : m_txLink;
}

CPelmoraClient& ControllerSession::clientFor(ChipType chip) const
{
    static CPelmoraClient nobody;
    CPelmoraClient* client = chip == eCT_RX ? m_rxClient : m_txClient;
    return client ? *client : nobody;
}

void ControllerSession::setClient(ChipType chip, CPelmoraClient* client)
{
    (chip == eCT_RX ? m_rxClient : m_txClient) = client;
}

const std::string& ControllerSession::serialText(ChipType chip) const
{
    return chip == eCT_RX ? m_strRxSerial : m_strTxSerial;
}

bool ControllerSession::knownChip(ChipType chip, const char* command)
{
    if (chip == eCT_RX || chip == eCT_TX)
        return true;
    // Kept text (docs/architecture.md, "Kept names").
    context().messages.show(strprintf("%s: Unknown Chip Type", command));
    return false;
}

// Inside a box a transaction holds open, a command that has to run now
// would wait for that transaction, which waits for the box. A command on
// the link is the one that holds it.
bool ControllerSession::refuseWhenBusy(ChipType chip, const char* command)
{
    if (onLinkThread() || !heldByMessage(chip))
        return false;
    m_ctx.messages.show(
        strprintf("%s was not carried out: the %s controller is still busy with another command.", command,
                  chip == eCT_RX ? "Rx" : "Tx"));
    return true;
}

// ---- queries ---------------------------------------------------------------

bool ControllerSession::runQuery(ChipType chip, const Query& query, Report& reply)
{
    const bool owner = !onLinkThread();
    if (owner && m_worker != nullptr)
        m_worker->waitIdle();
    LinkContext ctx = context();
    ControllerLink& link = linkFor(chip);
    link.request[kReportId] = 0;
    link.request[kRequestKind] = kKindQuery;
    link.request[kRequestCode] = query.code;
    // A failed write was reported already; the read below then fails too.
    (void)WriteReport(ctx, link.writeHandle, wireName(link), link.request, link.caps);
    const OwnerHold hold(link, owner);
    std::size_t numRead = 0;
    const int status = ReadReport(ctx, link.readHandle.get(), wireName(link), link.caps, reply, numRead);
    if (query.code == kCmdRows) {
        // The receiver traces every read, the transmitter only a completed one.
        if (chip == eCT_RX || status == kReadOk)
            // Kept text (docs/architecture.md, "Kept names").
            traceIfListening(ctx.traces, [&] {
                return std::string(chip == eCT_RX ? "CPelmoraDlg::ReadRows eCT_RX "
                                                  : "CPelmoraDlg::ReadRows eCT_TX ") +
                       traceBytes(std::span(reply.data(), numRead)) + "\n\n";
            });
    }
    bool valid = false;
    if (status != kReadOk)
        ctx.messages.show(query.readFailed);
    else if (!isValidReply(reply, numRead, query.code))
        // Kept text (docs/architecture.md, "Kept names").
        ctx.messages.show(strprintf("%s: numRead: %ld inputReport[0]: %d", query.name,
                                    static_cast<long>(numRead), reply[kReplyCode]));
    else
        valid = true;
    return valid;
}

std::optional<RowImage> ControllerSession::ReadRows(ChipType chip)
{
    if (!knownChip(chip, "ReadRows") || refuseWhenBusy(chip, "ReadRows"))
        return std::nullopt;
    Report reply{};
    // Kept text (docs/architecture.md, "Kept names").
    if (!runQuery(chip, {"ReadRows", kCmdRows, "ReadReport returned with error"}, reply))
        return std::nullopt;
    RowImage rows{};
    std::copy_n(reply.begin() + kReplyData, rows.size(), rows.begin());
    tellClient(chip, [rows](CPelmoraClient& client) { client.ChipRowsRcvd(rows); });
    return rows;
}

std::optional<bool> ControllerSession::ReadDirty(ChipType chip)
{
    Report reply{};
    // Kept text (docs/architecture.md, "Kept names").
    const bool valid = !refuseWhenBusy(chip, "ReadDirty") &&
                       runQuery(chip, {"ReadDirty", kCmdDirty, "ReadDirty returned with error"}, reply);
    const bool dirty = valid && reply[kReplyData] != 0;
    tellClient(chip, [dirty](CPelmoraClient& client) { client.DirtyRcvd(dirty); });
    return valid ? std::optional(dirty) : std::nullopt;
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
    // Kept text (docs/architecture.md, "Kept names").
    const std::optional<std::uint16_t> flag =
        byteQuery(chip, {"getAutoSynthBand", kCmdAutoSynthBand, "getAutoSynthBand returned with error"});
    if (flag)
        tellClient(chip, [flag = *flag](CPelmoraClient& client) { client.AutoBandRcvd(flag); });
    return flag;
}

std::uint16_t ControllerSession::getResetCount(ChipType chip)
{
    // Kept text (docs/architecture.md, "Kept names").
    return byteQuery(chip, {"getResetCount", kCmdResetCount, "getResetCount returned with error"})
        .value_or(0);
}

std::optional<SerialNumberRecord> ControllerSession::ReadSerialNumber(ChipType chip)
{
    if (!knownChip(chip, "ReadRows") || refuseWhenBusy(chip, "ReadSerialNumber"))
        return std::nullopt;
    Report reply{};
    // Kept text (docs/architecture.md, "Kept names").
    if (!runQuery(chip, {"ReadSerialNumber", kCmdSerialNumber, "ReadReport returned with error"}, reply))
        return std::nullopt;
    SerialNumberRecord record{};
    std::copy_n(reply.begin() + kReplyData, record.size(), record.begin());
    // The serial text is the owner's, as the client is.
    tellClient(chip, [this, chip, record](CPelmoraClient& client) {
        std::string text = serialTextOf(record);
        if (chip == eCT_RX) {
            client.SerialNumberRcvd(record);
            m_strRxSerial = std::move(text);
        } else {
            m_strTxSerial = std::move(text);
            client.SerialNumberRcvd(record);
        }
    });
    return record;
}

std::optional<FirmwareVersionRecord> ControllerSession::ReadFirmwareVersion(ChipType chip)
{
    if (refuseWhenBusy(chip, "ReadFirmwareVersion"))
        return std::nullopt;
    Report reply{};
    // Kept text (docs/architecture.md, "Kept names").
    if (!runQuery(chip,
                  {"ReadFirmwareVersion", kCmdFirmwareVersion, "ReadFirmwareVersion returned with error"},
                  reply))
        return std::nullopt;
    FirmwareVersionRecord record{};
    std::copy_n(reply.begin() + kReplyData, record.size(), record.begin());
    tellClient(chip, [record](CPelmoraClient& client) { client.FirmwareVersionRcvd(record); });
    return record;
}

// ---- actions ---------------------------------------------------------------

ControllerSession::WriteCheck::WriteCheck(ControllerSession& session) : m_session(session)
{
    m_session.onLink(
        [&session = m_session, before = m_failuresBefore] { *before = session.m_writeFailures; });
}

void ControllerSession::WriteCheck::then(std::function<void(bool allWritten)> done)
{
    m_session.onLink([&session = m_session, before = m_failuresBefore, done = std::move(done)] {
        const bool allWritten = session.m_writeFailures == *before;
        session.toOwner([done, allWritten] { done(allWritten); });
    });
}

void ControllerSession::countInFlight(ChipType chip, int change)
{
    int& count = m_inFlight[index(chip)];
    count += change;
    if (change > 0)
        ++m_actionsGiven[index(chip)];
    const bool edge = change > 0 ? count == 1 : count == 0;
    if (edge && m_inFlightHandler)
        m_inFlightHandler(chip, count > 0);
}

bool ControllerSession::transactOnLink(const Transaction& transaction, std::optional<ChangeSource> source)
{
    m_workerSinks->setSource(source);
    LinkContext context = m_workerSinks->context();
    const bool written = transaction(context);
    if (!written)
        ++m_writeFailures;
    return written;
}

bool ControllerSession::transact(ChipType chip, const char* command, Transaction transaction)
{
    // A command on the link runs its transactions at once, as the worker runs its own.
    if (onLinkThread())
        return transactOnLink(transaction, ScopedChangeSource::current());
    ControllerLink& link = linkFor(chip);
    if (m_worker != nullptr) {
        // Queued behind what runs; refused only where a command of the owner's
        // own (or discovery) holds the link.
        if (link.busy || m_discovering) {
            (void)refuseWhenBusy(chip, command);
            onLink([this] { ++m_writeFailures; });
            return false;
        }
        countInFlight(chip, +1);
        m_worker->submit(
            [this, chip, transaction = std::move(transaction), source = ScopedChangeSource::current()] {
                // A board whose handle died in an earlier transaction is gone: what
                // was queued for it is dropped, and the poll then finds it lost.
                // (Presence changes only while the worker is idle.)
                const ControllerLink& target = linkFor(chip);
                if (target.present && !target.writeHandle)
                    ++m_writeFailures;
                else
                    (void)transactOnLink(transaction, source);
                m_worker->toOwner([this, chip] { countInFlight(chip, -1); });
            });
        return true;
    }
    if (refuseWhenBusy(chip, command)) {
        ++m_writeFailures;
        return false;
    }
    const OwnerHold hold(link, true);
    const bool written = transaction(m_ctx);
    if (!written)
        ++m_writeFailures;
    return written;
}

bool ControllerSession::runAction(ChipType chip, const char* command, std::uint8_t code,
                                  std::optional<std::uint8_t> argument)
{
    return transact(chip, command, [this, chip, code, argument](LinkContext& ctx) {
        ControllerLink& link = linkFor(chip);
        link.request[kReportId] = 0;
        link.request[kRequestKind] = kKindAction;
        link.request[kRequestCode] = code;
        if (argument)
            link.request[kRequestArgs] = *argument;
        if (code == kCmdSaveToNvram)
            // Kept text (docs/architecture.md, "Kept names").
            traceIfListening(ctx.traces, [&] { return requestTrace("CPelmoraDlg::SaveToNVRAM ", link); });
        const bool written = WriteReport(ctx, link.writeHandle, wireName(link), link.request, link.caps);
        // The result was reported by WriteReport; the pause gives the controller
        // time to act before the next request either way.
        ctx.clock.sleepMs(kActionPauseMs);
        if (written && ctx.changes) {
            if (code == kCmdSaveToNvram)
                ctx.changes->savedToNvram(chip);
            else if (code == kCmdAutoSynthBand)
                ctx.changes->autoBandSent(chip, *argument);
        }
        return written;
    });
}

bool ControllerSession::SendRows(ChipType chip, const SendImage& rows)
{
    if (!knownChip(chip, "SendRows"))
        return false;
    return transact(chip, "SendRows", [this, chip, rows](LinkContext& ctx) {
        ControllerLink& link = linkFor(chip);
        // Only the receiver starts from a clean buffer; the transmitter's bytes
        // after the rows keep whatever the last request left there.
        if (chip == eCT_RX)
            link.request.fill(0);
        link.request[kReportId] = 0;
        link.request[kRequestKind] = kKindAction;
        link.request[kRequestCode] = kCmdRows;
        std::copy(rows.begin(), rows.end(), link.request.begin() + kRequestArgs);
        // Kept text (docs/architecture.md, "Kept names").
        traceIfListening(ctx.traces, [&] {
            return requestTrace(chip == eCT_RX ? "CPelmoraDlg::SendRowsRX " : "CPelmoraDlg::SendRowsTX ",
                                link);
        });
        const bool written = WriteReport(ctx, link.writeHandle, wireName(link), link.request, link.caps);
        ctx.clock.sleepMs(kActionPauseMs);
        if (written && ctx.changes)
            ctx.changes->rowsSent(chip, rows);
        return written;
    });
}

bool ControllerSession::SaveToNVRAM(ChipType chip)
{
    return runAction(chip, "SaveToNVRAM", kCmdSaveToNvram);
}

bool ControllerSession::ReloadRows(ChipType chip)
{
    return runAction(chip, "ReloadRows", kCmdReloadRows);
}

bool ControllerSession::setAutoSynthBand(ChipType chip, std::uint8_t value)
{
    return runAction(chip, "setAutoSynthBand", kCmdAutoSynthBand, value);
}

// ---- poll ------------------------------------------------------------------

void ControllerSession::onTimer()
{
    if (m_rxLink.busy || m_txLink.busy || !workerIdle())
        return;
    PollController(eCT_RX);
    PollController(eCT_TX);
}

std::optional<ADRecord> ControllerSession::PollController(ChipType chip)
{
    ControllerLink& link = linkFor(chip);
    const bool owner = !onLinkThread();
    if (!link.present || (owner && (link.busy || !workerIdle())))
        return std::nullopt;
    LinkContext ctx = context();
    const OwnerHold hold(link, owner);
    link.request[kReportId] = 0;
    link.request[kRequestKind] = kKindQuery;
    link.request[kRequestCode] = kCmdReadAD;
    if (!WriteReport(ctx, link.writeHandle, wireName(link), link.request, link.caps)) {
        if (owner) {
            ConnectionLost(chip);
        } else {
            // Told to the command; the board is marked lost while the worker
            // waits, as presence changes only while it does not run.
            ctx.messages.show(lostText(chip));
            m_worker->onOwner([this, chip] { ConnectionLost(chip, true); });
        }
        return std::nullopt;
    }
    std::optional<ADRecord> record;
    Report reply{};
    std::size_t numRead = 0;
    if (ReadReport(ctx, link.readHandle.get(), wireName(link), link.caps, reply, numRead) == kReadOk) {
        if (numRead != kReportSize) {
            // Once per run of failures: shown on every tick, the box would
            // come back as soon as it is closed and the program could not be used.
            if (!link.readAdFailureShown) {
                link.readAdFailureShown = true;
                ctx.messages.show("ReadAD: Read A/D Failed");
            }
        } else if (reply[kReplyCode] == kCmdReadAD) {
            link.readAdFailureShown = false;
            record = decodeADRecord(reply);
            tellClient(chip, [record = *record](CPelmoraClient& client) { client.ADValuesRcvd(record); });
        }
        // A full reply to another request is a late answer: dropped quietly.
    }
    return record;
}

void ControllerSession::ConnectionLost(ChipType chip, bool alreadyTold)
{
    ControllerLink& link = linkFor(chip);
    link.present = false;
    // Examined again at the next look, in case the controller is still listed.
    m_examinedPaths.erase(link.path);
    if (!alreadyTold)
        m_ctx.messages.show(lostText(chip));
    clientFor(chip).ConnectionLost();
}

} // namespace pelmora
