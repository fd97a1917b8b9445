// SPDX-License-Identifier: MIT
#pragma once

#include "scpi_command.h"
#include "scpi_parser.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::remote {

// One client's command engine: parses each program message, runs its
// commands in order on the kit, keeps the client's error queue and status
// registers, and answers with one line holding every query's response
// (separated by semicolons), or nothing when the message had no answering
// query. A command with an error adds it to the queue and the message goes on
// with the next command. A command that waits (busy links, the lock check)
// holds the rest of the message back; busy() is true until it ends.
class ScpiClient {
public:
    using Reply = std::function<void(std::string line)>; // without the newline

    ScpiClient(RemoteKit& kit, const EngineInfo& info, Reply reply);
    ~ScpiClient();
    ScpiClient(const ScpiClient&) = delete;
    ScpiClient& operator=(const ScpiClient&) = delete;

    // One program message, its terminator taken off. Only while !busy().
    void execute(std::string_view message);
    [[nodiscard]] bool busy() const { return m_busy; }
    // Called when a message that waited has ended.
    void setIdleHandler(std::function<void()> handler) { m_idle = std::move(handler); }
    // An error the transport found (a line over the limit).
    void report(ScpiFault fault) { m_status.record(std::move(fault)); }

private:
    void runUnits();
    // Starts unit m_next; true when it ended before returning.
    bool startUnit();
    void ended(Outcome outcome);
    void finishMessage();

    RemoteKit& m_kit;
    const EngineInfo& m_info;
    Reply m_reply;
    std::function<void()> m_idle;
    ClientStatus m_status;
    std::vector<ProgramUnit> m_units;
    std::size_t m_next = 0;
    std::vector<std::string> m_responses;
    bool m_busy = false;
    bool m_inLoop = false;
    bool m_endedInline = false;
    std::vector<std::string> m_path; // the header path relative headers go on from
    // Callbacks that outlive the client find it gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace pelmora::remote
