// SPDX-License-Identifier: MIT
#pragma once

#include "base/result.h"
#include "link/link_context.h"
#include "session_options.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora {

class Clock;
class HidBackend;
class OwnerLocks;
class TraceSink;
class VideoSkewTransport;
class WireLog;

namespace emu {
class VirtualBackend;
}

// What one run of a program drives the controllers through: the HID backend
// (real or virtual), the controller locks that make the program their one
// owner, the wire log and the trace sink. Outlives the ControllerSession
// built on it.
class SessionResources {
public:
    ~SessionResources();

    [[nodiscard]] HidBackend& backend() { return *m_backend; }
    // The locks discovery takes before it opens a controller of ours.
    [[nodiscard]] OwnerLocks& ownerLocks() { return *m_ownerLocks; }
    // The backend when simulating (to power-cycle a board), else null.
    [[nodiscard]] emu::VirtualBackend* simulation() { return m_simulation; }
    // Where the virtual boards keep their state; nothing for real controllers.
    [[nodiscard]] const std::optional<std::filesystem::path>& simulationState() const
    {
        return m_simulationState;
    }
    // Where the video library reaches the transmitter's skews: the virtual
    // transmitter's; null for real controllers, whose way is not known.
    [[nodiscard]] VideoSkewTransport* videoSkews() { return m_videoSkews.get(); }
    [[nodiscard]] WireLog* wireLog() { return m_wireLog.get(); }
    [[nodiscard]] TraceSink& traces() { return *m_traces; }
    [[nodiscard]] Clock& clock() { return m_clock; }
    [[nodiscard]] std::uint16_t vendorId() const { return m_vendorId; }

    [[nodiscard]] LinkContext linkContext(MessageSink& messages);

    // The virtual boards' state-file problems since the last call, for the
    // caller to show; none for real controllers. Warnings (a file moved
    // aside) leave the run sound; an error (a failed save) means changes
    // were not kept.
    [[nodiscard]] std::vector<std::string> takeWarnings();
    [[nodiscard]] std::vector<std::string> takeErrors();
    // From now on each of those problems goes to handler as it happens, the
    // queued ones first.
    void setProblemHandler(std::function<void(const std::string&)> handler);

    // Names this program's remote-control port (as clients give it, e.g.
    // "127.0.0.1:5025"; empty: it serves none any more) in every controller
    // lock it holds and takes, and in the virtual boards' state directory, so
    // that a program they refuse is told where to reach the kit. What could
    // not be rewritten, worded for the user; the locks hold all the same.
    [[nodiscard]] std::vector<std::string> setRemoteAddress(const std::string& address);

private:
    friend Result<std::unique_ptr<SessionResources>> openSession(const SessionOptions&, const std::string&,
                                                                 Clock&, std::ostream&);
    SessionResources(Clock& clock, std::uint16_t vendorId);

    Clock& m_clock;
    std::uint16_t m_vendorId;
    std::unique_ptr<OwnerLocks> m_ownerLocks;
    std::unique_ptr<HidBackend> m_backend;
    emu::VirtualBackend* m_simulation = nullptr;
    std::optional<std::filesystem::path> m_simulationState;
    std::unique_ptr<WireLog> m_wireLog;
    std::unique_ptr<TraceSink> m_traces;
    std::unique_ptr<VideoSkewTransport> m_videoSkews;
};

// What is wrong with the options themselves (a usage error, told before
// whatever else would stop the program); nothing when they are right.
[[nodiscard]] std::optional<std::string> wrongOptions(const SessionOptions& options);

// Opens what the options ask for, for the program named (as its locks name
// it: "pelmora", "pelmora-cli"), or says why it could not be had. Traces go
// to traceOut with --trace. The clock must outlive the session; tests give a
// virtual one.
[[nodiscard]] Result<std::unique_ptr<SessionResources>>
openSession(const SessionOptions& options, const std::string& program, Clock& clock, std::ostream& traceOut);

} // namespace pelmora
