// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "controller_link.h"
#include "discovery_report.h"
#include "link_context.h"
#include "pelmora_client.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelmora {

class HidBackend;
class LinkWorker;
class RoutedMessageSink;
enum class ChangeSource : std::uint8_t;
class WorkerSinks;

// The device session: the two controller links and the controller command
// set. One owner (the main window, or the command-line tool) drives it on
// one thread; results go to the board's client, failures to the message
// sink. No command ever waits for a busy link: a link can only be busy here
// when a command comes from inside a message box of another command, so such
// a command is refused at once and sends nothing.
//
// With a worker, the actions (rows, band flag, save, reload) run as
// transactions on the worker's thread, one after another in the order they
// were given, each with its pause; they return once handed over, and a
// failure is shown when it happens, the next transaction waiting until its
// box is closed. Queries wait for the transactions given before them; the
// poll and the look for missing boards skip while any runs or waits. A
// whole command (a remote client's) can run on the worker too: onLink().
class ControllerSession {
public:
    ControllerSession(HidBackend& backend, LinkContext context, std::uint16_t vendorId);
    ~ControllerSession();

    // Null: everything runs at once on the owner's thread, as the
    // command-line tool wants. The worker outlives its use here.
    void setWorker(LinkWorker* worker);
    // A check of the actions given from its making until then(): `done`
    // learns whether every one of them wrote its report (a refused one did
    // not), on the owner's thread once they have run; at once without a
    // worker. Checks are told in the order they were made.
    class WriteCheck {
    public:
        explicit WriteCheck(ControllerSession& session);
        void then(std::function<void(bool allWritten)> done);

    private:
        ControllerSession& m_session;
        std::shared_ptr<std::uint64_t> m_failuresBefore = std::make_shared<std::uint64_t>(0);
    };

    // How many of the board's actions have been handed to the worker so far
    // (owner's thread): one given after a command shows in the count.
    [[nodiscard]] std::uint64_t actionsGiven(ChipType chip) const { return m_actionsGiven[index(chip)]; }
    // Told on the owner's thread when a board's first action is handed to
    // the worker (true), and when its last has run (false).
    void setInFlightHandler(std::function<void(ChipType chip, bool inFlight)> handler)
    {
        m_inFlightHandler = std::move(handler);
    }

    // Runs `command` after every transaction given before it: on the
    // worker's thread, or at once without a worker. There the session's
    // commands inside it run at once, one after another, as without a
    // worker: their messages go to linkMessages(), and what they read goes
    // to the clients, and what they sent to the change observer, on the
    // owner's thread, handed back in order.
    void onLink(std::function<void()> command);
    // Inside a command on the link.
    [[nodiscard]] bool onLinkThread() const;
    // Runs `task` on the owner's thread: handed back from inside a command
    // on the link, at once elsewhere.
    void toOwner(std::function<void()> task);
    // Where the messages of the commands on the link go, for a capture to
    // keep them; null outside a command on the link.
    [[nodiscard]] RoutedMessageSink* linkMessages();

    // Finds the first receiver and the first transmitter controller, or the
    // ones with the serial numbers chosen; discoveryReport() then says what
    // was seen.
    void DetectControllers();
    // The same, but every interface is examined and every controller asked
    // its serial number and firmware version: what `list` shows.
    void surveyControllers();
    // Looks again for the boards that are not present, among the interfaces
    // that appeared since they were last examined (a lost board's own among
    // them). Writes nothing to an attached controller, and does nothing
    // while either link is busy. The boards it attached.
    [[nodiscard]] std::vector<ChipType> findMissingControllers();
    void setChoice(ControllerChoice choice) { m_choice = std::move(choice); }
    [[nodiscard]] const ControllerChoice& choice() const { return m_choice; }
    [[nodiscard]] const DiscoveryReport& discoveryReport() const { return m_report; }

    void setClient(ChipType chip, CPelmoraClient* client);
    // Null when none is set.
    [[nodiscard]] CPelmoraClient* client(ChipType chip) const
    {
        return chip == eCT_RX ? m_rxClient : m_txClient;
    }
    [[nodiscard]] bool present(ChipType chip) const { return linkFor(chip).present; }
    // A command holds the link, or a transaction runs or waits.
    [[nodiscard]] bool busy(ChipType chip) const { return linkFor(chip).busy || !workerIdle(); }
    // A command's message box is open (the owner's, one a transaction waits
    // on, or discovery's): nothing more goes to the controllers until it is
    // closed.
    [[nodiscard]] bool heldByMessage(ChipType chip) const;
    [[nodiscard]] const ControllerLink& link(ChipType chip) const { return linkFor(chip); }
    [[nodiscard]] const std::string& serialText(ChipType chip) const;

    // Queries. Each reports its own failures and returns what it read,
    // nothing after a failure; the board's client hears it as well.
    std::optional<RowImage> ReadRows(ChipType chip);
    // The client hears the flag in every case, false after a failure.
    std::optional<bool> ReadDirty(ChipType chip);
    // 0 after a failure, as the command set states it.
    [[nodiscard]] std::uint16_t getAutoSynthBand(ChipType chip);
    // The same query; nothing after a failure.
    [[nodiscard]] std::optional<std::uint16_t> readAutoSynthBand(ChipType chip);
    [[nodiscard]] std::uint16_t getResetCount(ChipType chip);
    std::optional<SerialNumberRecord> ReadSerialNumber(ChipType chip);
    std::optional<FirmwareVersionRecord> ReadFirmwareVersion(ChipType chip);

    // Actions: one write, then the controller is given 100 ms to act.
    // Actions say whether their report was written (with a worker: handed
    // over); a failure has been shown.
    bool SendRows(ChipType chip, const SendImage& rows);
    bool SaveToNVRAM(ChipType chip);
    bool ReloadRows(ChipType chip);
    bool setAutoSynthBand(ChipType chip, std::uint8_t value);

    // The 200 ms tick: reads each present board's analog record.
    void onTimer();
    // The board's record goes to its client, and is returned; nothing when
    // the board is absent or busy, or no valid record came.
    std::optional<ADRecord> PollController(ChipType chip);

private:
    struct Query;

    [[nodiscard]] static std::size_t index(ChipType chip) { return chip == eCT_RX ? 0 : 1; }
    [[nodiscard]] ControllerLink& linkFor(ChipType chip);
    [[nodiscard]] const ControllerLink& linkFor(ChipType chip) const;
    [[nodiscard]] CPelmoraClient& clientFor(ChipType chip) const;
    [[nodiscard]] bool knownChip(ChipType chip, const char* command);
    [[nodiscard]] bool refuseWhenBusy(ChipType chip, const char* command);
    [[nodiscard]] bool workerIdle() const;

    // What an action sends, told through the context it runs with.
    using Transaction = std::function<bool(LinkContext&)>;
    // Runs it at once, or hands it to the worker (see the class comment);
    // refused on a busy link before a byte of the request changes.
    bool transact(ChipType chip, const char* command, Transaction transaction);
    // One more or one fewer of the board's actions on the worker (owner's thread).
    void countInFlight(ChipType chip, int change);
    // On the worker's thread: runs it, its changes told under `source`.
    bool transactOnLink(const Transaction& transaction, std::optional<ChangeSource> source);
    // The context the commands of this thread report through.
    [[nodiscard]] LinkContext context();
    // Hands what a query read to the board's client, on the owner's thread.
    template <class Tell> void tellClient(ChipType chip, Tell tell);

    // The shared query path: write, read, check. True with a valid reply.
    [[nodiscard]] bool runQuery(ChipType chip, const Query& query, Report& reply);
    // A query whose answer is reply byte 2; nothing when refused or failed.
    [[nodiscard]] std::optional<std::uint16_t> byteQuery(ChipType chip, const Query& query);
    bool runAction(ChipType chip, const char* command, std::uint8_t code,
                   std::optional<std::uint8_t> argument = std::nullopt);
    // The board is gone: its client is told, and the user unless told already.
    void ConnectionLost(ChipType chip, bool alreadyTold = false);
    void discover(bool survey);
    // Examines, in enumeration order, each interface that is neither attached
    // nor examined while it stayed listed, until both links are present (or
    // every one, for a survey).
    void examineNewInterfaces(bool survey);
    [[nodiscard]] bool attachedTo(const std::string& path) const;
    // A fresh entry of the report for the interface, in the place of an older one.
    [[nodiscard]] DiscoveredInterface& reportInterface(int device, const std::string& path);
    // Takes this process's lock on an interface of ours, if the backend names
    // one; false, with the report saying why, when it cannot be had.
    [[nodiscard]] bool takeLock(int device, const std::string& path, std::shared_ptr<DeviceLock>& lock);
    void AttachController(int boardType, int device, const std::string& path,
                          std::unique_ptr<HidDevice> writeHandle, std::unique_ptr<HidDevice> readHandle,
                          std::shared_ptr<DeviceLock> lock, const HidCapabilities& caps);
    // Examines one interface with our vendor id and attaches it if wanted;
    // the lock goes with it, or is let go.
    void examine(DiscoveredInterface& found, std::unique_ptr<HidDevice> writeHandle,
                 std::shared_ptr<DeviceLock> lock, bool survey);

    HidBackend& m_backend;
    LinkContext m_ctx;
    std::uint16_t m_vendorId;
    ControllerLink m_rxLink;
    ControllerLink m_txLink;
    // Paths examined and listed ever since; one that leaves the enumeration
    // is forgotten, so a device plugged in there again is examined again.
    std::set<std::string> m_examinedPaths;
    std::string m_strRxSerial;
    std::string m_strTxSerial;
    CPelmoraClient* m_rxClient = nullptr;
    CPelmoraClient* m_txClient = nullptr;
    ControllerChoice m_choice;
    DiscoveryReport m_report;
    bool m_discovering = false; // discovery runs (owner's thread)
    LinkWorker* m_worker = nullptr;
    std::unique_ptr<WorkerSinks> m_workerSinks;
    // Actions handed to the worker, all and not yet run, per board (owner's thread).
    std::array<std::uint64_t, 2> m_actionsGiven{};
    std::array<int, 2> m_inFlight{};
    std::function<void(ChipType, bool)> m_inFlightHandler;
    // Actions that did not write their report, counted in the order given
    // (by whichever thread runs them, one at a time).
    std::uint64_t m_writeFailures = 0;
};

} // namespace pelmora
