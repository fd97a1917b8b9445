// SPDX-License-Identifier: MIT
#include "session_resources.h"

#include "emu/sim_options.h"
#include "emu/state_directory.h"
#include "emu/virtual_backend.h"
#include "files/output_file.h"
#include "hid/hidapi_backend.h"
#include "link/owner_locks.h"
#include "link/wire_log.h"
#include "stream_sinks.h"
#include "virtual_video_skews.h"

namespace pelmora {

namespace {

// The virtual boards the options describe; faults name boards of the list,
// so a bad one is a usage error.
Result<emu::VirtualBackendConfig> simulationConfig(const SessionOptions& options)
{
    emu::VirtualBackendConfig config;
    config.boards = options.simulatedBoards;
    config.vendorId = options.vendorId;
    // Parsing needs the board list, so config.boards is filled before this loop. The first text
    // that does not parse ends it, and its error is the whole answer.
    for (const auto& text : options.simFaults) {
        auto fault = emu::parseSimFault(text, config.boards);
        if (!fault.value)
            return {std::nullopt, fault.error};
        config.faults.push_back(*fault.value);
    }
    return {std::move(config), {}};
}

} // namespace

SessionResources::SessionResources(Clock& clock, std::uint16_t vendorId)
    : m_clock(clock), m_vendorId(vendorId)
{
}

// Defined here because the header only forward-declares what the unique_ptr members own, and
// deleting needs the full types. Members go in reverse order of declaration, so the skews go
// before the backend they refer to, and the locks go last.
SessionResources::~SessionResources() = default;

LinkContext SessionResources::linkContext(MessageSink& messages)
{
    // The trace sink is set in every session openSession returns, so it is dereferenced unchecked;
    // the wire log is passed as a pointer because it is null without --wire-log.
    return LinkContext{m_clock, messages, *m_traces, m_wireLog.get(), m_ownerLocks.get()};
}

std::vector<std::string> SessionResources::takeWarnings()
{
    return m_simulation ? m_simulation->takeWarnings() : std::vector<std::string>{};
}

std::vector<std::string> SessionResources::takeErrors()
{
    return m_simulation ? m_simulation->takeErrors() : std::vector<std::string>{};
}

void SessionResources::setProblemHandler(std::function<void(const std::string&)> handler)
{
    if (m_simulation)
        m_simulation->setProblemHandler(std::move(handler));
}

std::vector<std::string> SessionResources::setRemoteAddress(const std::string& address)
{
    std::vector<std::string> problems;
    // The locks take the address first, since the owner handed to the virtual boards below is read
    // back from them. A problem here does not stop that second step, so the result holds none, one
    // or two texts.
    if (auto problem = m_ownerLocks->setRemoteAddress(address))
        problems.push_back(std::move(*problem));
    if (m_simulation)
        if (auto problem = m_simulation->setOwner(m_ownerLocks->owner()))
            problems.push_back(std::move(*problem));
    return problems;
}

std::optional<std::string> wrongOptions(const SessionOptions& options)
{
    // Runs the same parse as openSession and drops the config, so nothing is opened or locked.
    if (auto config = simulationConfig(options); !config.value)
        return config.error;
    return std::nullopt;
}

Result<std::unique_ptr<SessionResources>>
openSession(const SessionOptions& options, const std::string& program, Clock& clock, std::ostream& traceOut)
{
    // The constructor is private and openSession is a friend, which std::make_unique is not. Held
    // this way, each early return below also releases what was opened so far.
    std::unique_ptr<SessionResources> session(new SessionResources(clock, options.vendorId));
    auto config = simulationConfig(options);
    if (!config.value)
        return {std::nullopt, config.error};
    Result<std::unique_ptr<OwnerLocks>> locks = OwnerLocks::open(program);
    if (!locks.value)
        return {std::nullopt, locks.error};
    session->m_ownerLocks = std::move(*locks.value);
    if (options.simulate) {
        // Without a place for the state the boards would silently keep nothing.
        const auto stateDirectory = options.simState ? Result<std::filesystem::path>{options.simState, {}}
                                                     : emu::defaultStateDirectory();
        if (!stateDirectory.value)
            return {std::nullopt, stateDirectory.error};
        config.value->stateDirectory = stateDirectory.value;
        session->m_simulationState = stateDirectory.value;
        // State directory and owner must both be in the config before create is called with it, so
        // the locks are opened ahead of the backend.
        config.value->owner = session->m_ownerLocks->owner();
        auto created = emu::VirtualBackend::create(*config.value, clock);
        if (!created.value)
            return {std::nullopt, created.error};
        // Taken before the move below empties created.value. The move hands over ownership but the
        // object stays where it is, so this pointer and the reference in m_videoSkews remain
        // valid.
        session->m_simulation = created.value->get();
        session->m_videoSkews = std::make_unique<VirtualVideoSkews>(*session->m_simulation);
        session->m_backend = std::move(*created.value);
    } else {
        session->m_backend = std::make_unique<HidapiBackend>();
    }

    if (options.wireLog) {
        auto file = files::OutputFile::open(*options.wireLog, files::Existing::Replace);
        if (!file.value)
            return {std::nullopt, "cannot write the wire log " + *options.wireLog + ": " + file.error};
        session->m_wireLog = std::make_unique<WireLog>(std::move(*file.value), clock);
    }

    if (options.trace)
        session->m_traces = std::make_unique<StreamTraceSink>(traceOut);
    else
        session->m_traces = std::make_unique<NullTraceSink>();
    return {std::move(session), {}};
}

} // namespace pelmora
