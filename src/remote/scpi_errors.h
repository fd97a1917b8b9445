// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace pelmora::remote {

// The standard SCPI error numbers the engine reports.
enum class ScpiError : int {
    None = 0,
    Command = -100,
    InvalidCharacter = -101,
    Syntax = -102,
    DataType = -104,
    ParameterNotAllowed = -108,
    MissingParameter = -109,
    UndefinedHeader = -113,
    Execution = -200,
    SettingsConflict = -221,
    DataOutOfRange = -222,
    TooMuchData = -223,
    IllegalParameterValue = -224,
    Hardware = -240,
    HardwareMissing = -241,
    QueueOverflow = -350,
    InputBufferOverrun = -363,
    TimeOut = -365,
};

// "Undefined header" and the like: the standard text of an error number.
[[nodiscard]] const char* scpiErrorText(ScpiError error);

// One entry of the error queue, with what went wrong in particular.
struct ScpiFault {
    ScpiError error = ScpiError::None;
    std::string detail;
};

// -101 .. -199: the command error bit of the event status register, and so on.
[[nodiscard]] int eventStatusBitOf(ScpiError error);

// The error queue: oldest first, at most kCapacity entries; when full, the
// newest is replaced by -350 "Queue overflow", as SCPI has it.
class ErrorQueue {
public:
    static constexpr std::size_t kCapacity = 16;

    void push(ScpiFault fault);
    // The oldest entry, or 0,"No error", as SYSTem:ERRor? answers it.
    [[nodiscard]] std::string next();
    [[nodiscard]] std::size_t size() const { return m_faults.size(); }
    void clear() { m_faults.clear(); }

private:
    std::deque<ScpiFault> m_faults;
};

// An error queue entry as text: -113,"Undefined header;FOO:BAR".
[[nodiscard]] std::string formatFault(const ScpiFault& fault);

} // namespace pelmora::remote
