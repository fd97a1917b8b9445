// SPDX-License-Identifier: MIT
#include "scpi_errors.h"

#include "scpi_text.h"

namespace pelmora::remote {

// Turns error numbers into their texts, event status bits and queue entries, and keeps the queue
// itself. Faults enter through push and leave as finished text through next, which relies on
// formatFault for the wording and on quotedString for the quoting. The queue has no lock of its
// own, so its users must not call it from two threads at once.
const char* scpiErrorText(ScpiError error)
{
    switch (error) {
    case ScpiError::None:
        return "No error";
    case ScpiError::Command:
        return "Command error";
    case ScpiError::InvalidCharacter:
        return "Invalid character";
    case ScpiError::Syntax:
        return "Syntax error";
    case ScpiError::DataType:
        return "Data type error";
    case ScpiError::ParameterNotAllowed:
        return "Parameter not allowed";
    case ScpiError::MissingParameter:
        return "Missing parameter";
    case ScpiError::UndefinedHeader:
        return "Undefined header";
    case ScpiError::Execution:
        return "Execution error";
    case ScpiError::SettingsConflict:
        return "Settings conflict";
    case ScpiError::DataOutOfRange:
        return "Data out of range";
    case ScpiError::TooMuchData:
        return "Too much data";
    case ScpiError::IllegalParameterValue:
        return "Illegal parameter value";
    case ScpiError::Hardware:
        return "Hardware error";
    case ScpiError::HardwareMissing:
        return "Hardware missing";
    case ScpiError::QueueOverflow:
        return "Queue overflow";
    case ScpiError::InputBufferOverrun:
        return "Input buffer overrun";
    case ScpiError::TimeOut:
        return "Time out error";
    }
    // Reached only by a value that is not one of the enumerators.
    return "Error";
}

// The hundreds of the number choose the bit: -113 gives 5, -222 gives 4 and -350 gives 3. None is
// 0 and gives -1, so the result must be checked before it is used as a shift.
int eventStatusBitOf(ScpiError error)
{
    const int code = static_cast<int>(error);
    if (code <= -100 && code > -200)
        return 5; // CME
    if (code <= -200 && code > -300)
        return 4; // EXE
    if (code <= -300 && code > -400)
        return 3; // DDE
    if (code <= -400 && code > -500)
        return 2; // QYE
    return -1;
}

void ErrorQueue::push(ScpiFault fault)
{
    if (m_faults.size() < kCapacity) {
        m_faults.push_back(std::move(fault));
        return;
    }
    // With 16 entries waiting, a 17th fault overwrites the 16th and is itself dropped; the 15
    // older ones survive. Further faults rewrite the same last entry.
    m_faults.back() = {ScpiError::QueueOverflow, {}};
}

std::string ErrorQueue::next()
{
    // A default fault has the number 0 and no detail, which formats as the "No error" entry.
    if (m_faults.empty())
        return formatFault({});
    ScpiFault fault = std::move(m_faults.front());
    m_faults.pop_front();
    return formatFault(fault);
}

std::string formatFault(const ScpiFault& fault)
{
    std::string text = scpiErrorText(fault.error);
    if (!fault.detail.empty())
        text += ";" + fault.detail;
    // Number and text are joined after the detail is added, so quotes or control characters in a
    // detail are escaped with the rest.
    return std::to_string(static_cast<int>(fault.error)) + "," + quotedString(text);
}

} // namespace pelmora::remote
