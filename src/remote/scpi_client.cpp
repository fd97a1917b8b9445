// SPDX-License-Identifier: MIT
#include "scpi_client.h"

#include "scpi_text.h"

#include <algorithm>

namespace pelmora::remote {

namespace {

struct PatternNode {
    std::string_view mnemonic;
    bool optional;
};

std::vector<PatternNode> patternNodes(std::string_view pattern)
{
    std::vector<PatternNode> nodes;
    while (!pattern.empty()) {
        const bool optional = pattern.starts_with("[:");
        pattern.remove_prefix(optional ? 2 : pattern.starts_with(':') ? 1 : 0);
        const std::size_t end = pattern.find_first_of(":[]");
        nodes.push_back({pattern.substr(0, end), optional});
        pattern = end == std::string_view::npos ? std::string_view{} : pattern.substr(end);
        if (optional && pattern.starts_with(']'))
            pattern.remove_prefix(1);
    }
    return nodes;
}

bool matchesNodes(std::span<const std::string> written, std::span<const PatternNode> pattern)
{
    if (pattern.empty())
        return written.empty();
    if (!written.empty() && matchesMnemonic(written.front(), pattern.front().mnemonic) &&
        matchesNodes(written.subspan(1), pattern.subspan(1)))
        return true;
    return pattern.front().optional && matchesNodes(written, pattern.subspan(1));
}

struct Found {
    const ScpiCommand* command = nullptr;
    ChipType chip = eCT_RX;
};

const ScpiCommand* findIn(std::span<const ScpiCommand> commands, std::span<const std::string> nodes,
                          bool query)
{
    for (const ScpiCommand& command : commands)
        if (command.query == query && matchesNodes(nodes, patternNodes(command.pattern)))
            return &command;
    return nullptr;
}

Found findCommand(std::span<const std::string> nodes, bool query)
{
    if (!nodes.empty() && (matchesMnemonic(nodes.front(), "RX") || matchesMnemonic(nodes.front(), "TX")))
        return {findIn(boardCommands(), nodes.subspan(1), query),
                matchesMnemonic(nodes.front(), "RX") ? eCT_RX : eCT_TX};
    if (const ScpiCommand* command = findIn(systemCommands(), nodes, query))
        return {command};
    return {findIn(kitCommands(), nodes, query)};
}

// A header without a leading colon goes on from the path of the header
// before it (its nodes but the last), as IEEE 488.2 has it; where that finds
// nothing, from each parent of that path in turn and last from the root, so
// RX:STAT:TEMP?;STAT:VOLT?;TX:ROWS? means what it says. A common command
// leaves the path alone.
Found resolve(const ProgramUnit& unit, std::vector<std::string>& path)
{
    if (unit.common)
        return {findIn(commonCommands(), unit.nodes, unit.query)};
    // The path before, then each of its parents, down to the root.
    const std::size_t deepest = unit.absolute ? 0 : path.size();
    for (std::size_t depth = deepest + 1; depth-- > 0;) {
        std::vector<std::string> nodes(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth));
        nodes.insert(nodes.end(), unit.nodes.begin(), unit.nodes.end());
        if (const Found found = findCommand(nodes, unit.query); found.command != nullptr) {
            path.assign(nodes.begin(), nodes.end() - 1);
            return found;
        }
    }
    return {};
}

} // namespace

void ClientStatus::record(ScpiFault fault)
{
    const int bit = eventStatusBitOf(fault.error);
    if (bit >= 0)
        eventStatus = static_cast<std::uint8_t>(eventStatus | (1U << bit));
    errors.push(std::move(fault));
}

std::uint8_t ClientStatus::statusByte() const
{
    std::uint8_t stb = 0;
    if (errors.size() > 0)
        stb |= 1U << 2;
    if ((eventStatus & eventStatusEnable) != 0)
        stb |= 1U << 5;
    if ((stb & serviceEnable & ~(1U << 6)) != 0)
        stb |= 1U << 6;
    return stb;
}

ScpiClient::ScpiClient(RemoteKit& kit, const EngineInfo& info, Reply reply)
    : m_kit(kit), m_info(info), m_reply(std::move(reply))
{
}

ScpiClient::~ScpiClient()
{
    *m_alive = false;
}

void ScpiClient::execute(std::string_view message)
{
    if (m_busy)
        return; // the transport holds lines back while busy
    m_units = parseProgramMessage(message);
    m_path.clear();
    m_next = 0;
    m_responses.clear();
    m_busy = true;
    runUnits();
}

// A loop rather than recursion: a long message of commands that end at once
// must not deepen the stack.
void ScpiClient::runUnits()
{
    m_inLoop = true;
    while (m_next < m_units.size()) {
        if (!startUnit()) {
            m_inLoop = false;
            return; // ended() carries on
        }
        ++m_next;
    }
    m_inLoop = false;
    finishMessage();
}

bool ScpiClient::startUnit()
{
    const ProgramUnit& unit = m_units[m_next];
    if (unit.fault.error != ScpiError::None) {
        m_status.record(unit.fault);
        return true;
    }
    const Found found = resolve(unit, m_path);
    if (found.command == nullptr) {
        m_status.record({ScpiError::UndefinedHeader, unit.header});
        return true;
    }
    if (found.command->parameters.empty() && !unit.parameters.empty()) {
        m_status.record({ScpiError::ParameterNotAllowed, unit.header + " takes none"});
        return true;
    }
    m_endedInline = false;
    // The command may run on the links' thread: it takes its parameters and
    // the engine's description along (the port that holds them may close
    // meanwhile), and ends on ours, where the client may be gone by then.
    auto run = [this, alive = std::weak_ptr<bool>(m_alive), &kit = m_kit, info = m_info,
                command = found.command, chip = found.chip, parameters = unit.parameters](bool free) {
        if (alive.expired())
            return;
        const auto end = [this, alive, &kit](Outcome outcome) {
            kit.toClient([this, alive, outcome = std::move(outcome)]() mutable {
                if (!alive.expired())
                    ended(std::move(outcome));
            });
        };
        if (!free)
            return end(Outcome::fail(ScpiError::TimeOut, "the links stayed busy (a message box is open)"));
        Call call{kit, info, m_status, chip, parameters, end};
        command->handler(call);
    };
    if (found.command->usesLink)
        m_kit.whenLinksFree(run);
    else
        run(true);
    return m_endedInline;
}

void ScpiClient::ended(Outcome outcome)
{
    if (outcome.fault.error != ScpiError::None)
        m_status.record(std::move(outcome.fault));
    else if (outcome.response)
        m_responses.push_back(std::move(*outcome.response));
    if (m_inLoop) {
        m_endedInline = true;
        return;
    }
    ++m_next;
    runUnits();
    if (!m_busy && m_idle)
        m_idle();
}

void ScpiClient::finishMessage()
{
    m_busy = false;
    m_units.clear();
    if (m_responses.empty())
        return;
    std::string line;
    for (const std::string& response : m_responses)
        line += (line.empty() ? "" : ";") + response;
    m_responses.clear();
    m_reply(std::move(line));
}

} // namespace pelmora::remote
