// SPDX-License-Identifier: MIT
// The IEEE 488.2 common commands.
#include "chip/chip_fields.h"
#include "scpi_command.h"
#include "scpi_text.h"

#include <array>

namespace pelmora::remote {

namespace {

// Serial numbers may hold commas and semicolons, which would split the answer.
std::string idnField(std::string text)
{
    // Printable ASCII other than the comma and the semicolon stays, blanks included; each other
    // byte becomes one underscore, so the length is unchanged: "A1,7" turns into "A1_7".
    for (char& c : text)
        if (c == ',' || c == ';' || static_cast<unsigned char>(c) < 0x20 ||
            static_cast<unsigned char>(c) >= 0x7F)
            c = '_';
    return text;
}

// Morvane,Pelmora 60 GHz kit,RX <serial> TX <serial>,<version>
void identify(Call& call)
{
    // A missing board still gets its place, as "none", so a kit with only a receiver of serial 12
    // answers "RX 12 TX none". The presence test comes first so that identity is only asked of a
    // board that is there, and a failed read ends the command with a hardware error instead of a
    // partial answer.
    std::string serials;
    for (const ChipType chip : {eCT_RX, eCT_TX}) {
        std::string serial = "none";
        if (call.kit.present(chip)) {
            const Result<BoardIdentity> identity = call.kit.identity(chip);
            if (!identity.value)
                return call.finish(Outcome::fail(ScpiError::Hardware, identity.error));
            serial = identity.value->serial;
        }
        serials += std::string(serials.empty() ? "" : " ") + (chip == eCT_RX ? "RX " : "TX ") + serial;
    }
    call.finish(Outcome::answer("Morvane,Pelmora 60 GHz kit," + idnField(serials) + "," +
                                idnField(call.info.version)));
}

// Only the queue and the event status are emptied; both enable registers keep their values.
void clearStatus(Call& call)
{
    call.status.errors.clear();
    call.status.eventStatus = 0;
    call.finish(Outcome::done());
}

void readEventStatus(Call& call)
{
    // The value is copied before the register is cleared, otherwise the answer would be 0 each
    // time.
    const std::uint8_t esr = call.status.eventStatus;
    call.status.eventStatus = 0; // reading clears it
    call.finish(Outcome::answer(std::to_string(esr)));
}

// *ESE n and *SRE n.
void setRegister(Call& call, std::uint8_t& target)
{
    // The count is checked first because parameters[0] below needs an element to be there.
    if (const auto wrong = expectParameters(call, 1, 1))
        return call.finish(*wrong);
    const std::optional<std::uint32_t> value = parseUnsigned(call.parameters[0]);
    // Text that parseUnsigned refuses is a data type error, which covers "-1" and numbers beyond
    // 32 bits; 256 parses and so is out of range instead.
    if (!value)
        return call.finish(Outcome::fail(ScpiError::DataType, "a number from 0 to 255"));
    if (*value > 255)
        return call.finish(Outcome::fail(ScpiError::DataOutOfRange, "0 to 255"));
    // Reached only after all the checks, so a refused parameter leaves the old register value in
    // place, and the narrowing cast loses nothing.
    target = static_cast<std::uint8_t>(*value);
    call.finish(Outcome::done());
}

void setEventEnable(Call& call)
{
    setRegister(call, call.status.eventStatusEnable);
}
void readEventEnable(Call& call)
{
    call.finish(Outcome::answer(std::to_string(call.status.eventStatusEnable)));
}
void setServiceEnable(Call& call)
{
    setRegister(call, call.status.serviceEnable);
}
void readServiceEnable(Call& call)
{
    call.finish(Outcome::answer(std::to_string(call.status.serviceEnable)));
}
void readStatusByte(Call& call)
{
    call.finish(Outcome::answer(std::to_string(call.status.statusByte())));
}

// Commands run one after another, so every one before has ended by now.
void operationComplete(Call& call)
{
    // The bit is or-ed in so that events already waiting to be read stay set.
    call.status.eventStatus |= 1U; // OPC
    call.finish(Outcome::done());
}
void operationCompleteQuery(Call& call)
{
    call.finish(Outcome::answer("1"));
}
void waitToContinue(Call& call)
{
    call.finish(Outcome::done());
}

// Each board present gets its normal-operation rows with automatic band on,
// as "Set Normal Op. Constants" and a commit do; nothing is saved.
void reset(Call& call)
{
    // The receiver goes first, and the first failed commit ends the command: if the transmitter
    // fails, the receiver has already been given its rows. With no board present the loop does
    // nothing and the command still succeeds.
    for (const ChipType chip : {eCT_RX, eCT_TX}) {
        if (!call.kit.present(chip))
            continue;
        if (Result<Done> sent = call.kit.commit(chip, {normalOpRows(chip), 1}); !sent.value)
            return call.finish(Outcome::fail(ScpiError::Hardware, std::move(sent.error)));
    }
    call.finish(Outcome::done());
}

// A header with a set and a query form has two rows, told apart by the query flag. Rows whose
// handler touches call.status must have false at the end, since a command that uses the links may
// run on their thread; only *IDN and *RST talk to the boards and keep the default.
constexpr std::array kCommon{
    ScpiCommand{"*IDN", true, identify, {}},
    ScpiCommand{"*RST", false, reset, {}},
    ScpiCommand{"*CLS", false, clearStatus, {}, false},
    ScpiCommand{"*ESR", true, readEventStatus, {}, false},
    ScpiCommand{"*ESE", false, setEventEnable, "<0..255>", false},
    ScpiCommand{"*ESE", true, readEventEnable, {}, false},
    ScpiCommand{"*SRE", false, setServiceEnable, "<0..255>", false},
    ScpiCommand{"*SRE", true, readServiceEnable, {}, false},
    ScpiCommand{"*STB", true, readStatusByte, {}, false},
    ScpiCommand{"*OPC", false, operationComplete, {}, false},
    ScpiCommand{"*OPC", true, operationCompleteQuery, {}, false},
    ScpiCommand{"*WAI", false, waitToContinue, {}, false},
};

} // namespace

std::span<const ScpiCommand> commonCommands()
{
    return kCommon;
}

} // namespace pelmora::remote
