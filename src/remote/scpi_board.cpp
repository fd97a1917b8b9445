// SPDX-License-Identifier: MIT
// RX: and TX:, one board's settings and readouts.
#include "chip/analog_readout.h"
#include "chip/chip_fields.h"
#include "kit_settings.h"
#include "scpi_command.h"
#include "scpi_text.h"

#include <array>
#include <charconv>

namespace pelmora::remote {

namespace {

// The word for error messages; whatever is not eCT_RX reads as the transmitter.
std::string boardName(ChipType chip)
{
    return chip == eCT_RX ? "receiver" : "transmitter";
}

// Runs `work` when the board is there; a missing board is reported instead.
template <class Work> void withBoard(Call& call, Work work)
{
    // finish() ends the command here, so `work` is not run and makes no transaction on a missing
    // board.
    if (!call.kit.present(call.chip))
        return call.finish(
            Outcome::fail(ScpiError::HardwareMissing, "no " + boardName(call.chip) + " controller"));
    work();
}

// The link's own wording goes to the client unchanged, under the general hardware error.
Outcome linkFailure(std::string error)
{
    return Outcome::fail(ScpiError::Hardware, std::move(error));
}

// Reads the chip, lets `change` alter its settings, and commits them as a
// panel does; `change` returns a fault to report instead.
template <class Change> void changeSettings(Call& call, Change change)
{
    // withBoard runs the work before it returns, so the captured references still stand. Putting
    // the work off would break that: the Call is a local of the engine's callback.
    withBoard(call, [&] {
        // A commit sends the rows and the flag together, so the change starts from what the chip
        // holds now; starting from empty settings would zero the fields the client did not name.
        Result<ChipSettings> settings = readSettings(call.kit, call.chip);
        if (!settings.value)
            return call.finish(linkFailure(settings.error));
        // A fault leaves before the commit, so a refused change sends nothing to the board.
        if (std::optional<Outcome> refused = change(*settings.value))
            return call.finish(std::move(*refused));
        if (Result<Done> sent = call.kit.commit(call.chip, *settings.value); !sent.value)
            return call.finish(linkFailure(std::move(sent.error)));
        call.finish(Outcome::done());
    });
}

// std::to_string turns a byte into digits, where appending it directly would add a character: 7
// and 255 give "7,255".
std::string joinedNumbers(const auto& values)
{
    std::string text;
    for (const auto value : values)
        text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
}

// A value with the decimals a panel shows, whatever the locale.
std::string decimal(double value, int decimals)
{
    std::array<char, 32> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    // to_chars writes no terminating null, so the length comes from the end pointer it returns.
    return std::string(text.data(), result.ptr);
}

// name,value pairs: each field known and its value in range, or the fault.
std::optional<Outcome> assignFields(const Call& call, ChipSettings& settings)
{
    // An odd count means that a name came without its value.
    if (call.parameters.empty() || call.parameters.size() % 2 != 0)
        return Outcome::fail(ScpiError::MissingParameter, "<name>,<value> pairs");
    // Pairs apply from left to right to the caller's copy, so a field named twice keeps its last
    // value. A fault in a later pair also drops the earlier ones, since changeSettings then skips
    // the commit.
    for (std::size_t i = 0; i < call.parameters.size(); i += 2) {
        const std::string name = unquoted(call.parameters[i]).value_or(call.parameters[i]);
        const NamedField* field = chipField(call.chip, name);
        const bool autoBand = equalsNoCase(name, kAutoBandName);
        // Past this test `field` can be null only when autoBand is true, which is why the limit
        // and the store below ask for autoBand first.
        if (field == nullptr && !autoBand)
            return Outcome::fail(ScpiError::IllegalParameterValue, "no field " + name + " on the " +
                                                                       boardName(call.chip) +
                                                                       " (FIELd:CATalog? lists them)");
        const std::optional<std::uint32_t> value = parseUnsigned(call.parameters[i + 1]);
        if (!value)
            return Outcome::fail(ScpiError::DataType, name + " takes a whole number");
        const std::uint32_t max = autoBand ? 1 : fieldMax(field->layout);
        // Checked before the casts below narrow the value: an autoBand of 256 would otherwise be
        // stored as 0.
        if (*value > max)
            return Outcome::fail(ScpiError::DataOutOfRange, name + " is 0 to " + std::to_string(max));
        if (autoBand)
            settings.autoBand = static_cast<std::uint8_t>(*value);
        else
            replaceField(field->layout, static_cast<std::uint16_t>(*value), settings.rows);
    }
    return std::nullopt;
}

// The pairs are checked inside the change, after the chip was read, so a missing board or a link
// failure is reported ahead of a wrong field name.
void setField(Call& call)
{
    changeSettings(call, [&](ChipSettings& settings) { return assignFields(call, settings); });
}

// Serves BAND:AUTO? and also FIELd? "autoBand". It checks no parameters itself: readField has done
// so, and the engine refuses them for BAND:AUTO?.
void readAutoBand(Call& call)
{
    withBoard(call, [&] {
        const Result<std::uint8_t> flag = call.kit.readAutoBand(call.chip);
        if (!flag.value)
            return call.finish(linkFailure(flag.error));
        call.finish(Outcome::answer(std::to_string(*flag.value)));
    });
}

void readField(Call& call)
{
    if (const auto wrong = expectParameters(call, 1, 1))
        return call.finish(*wrong);
    const std::string name = unquoted(call.parameters[0]).value_or(call.parameters[0]);
    const NamedField* field = chipField(call.chip, name);
    // Unlike in setField, the name is checked before the board is asked, so an unknown name gets
    // this error even with no board there.
    if (field == nullptr && !equalsNoCase(name, kAutoBandName))
        return call.finish(Outcome::fail(ScpiError::IllegalParameterValue,
                                         "no field " + name + " on the " + boardName(call.chip)));
    // Only what the answer needs: the rows for a field, the flag for autoBand.
    if (field == nullptr)
        return readAutoBand(call);
    withBoard(call, [&] {
        const Result<RowImage> rows = call.kit.readRows(call.chip);
        if (!rows.value)
            return call.finish(linkFailure(rows.error));
        call.finish(Outcome::answer(std::to_string(unpackField(field->layout, *rows.value))));
    });
}

// "name",0,max for every field, then the band flag: generated from the field
// tables, so a new field is on offer at once.
void fieldCatalog(Call& call)
{
    // Built from the tables alone without a link transaction, so the catalog is also answered when
    // the board is missing.
    std::string text;
    for (const NamedField& field : chipFields(call.chip))
        text += (text.empty() ? "" : ",") + quotedString(field.name) + ",0," +
                std::to_string(fieldMax(field.layout));
    call.finish(Outcome::answer(text + "," + quotedString(kAutoBandName) + ",0,1"));
}

// Answers all 16 rows, a list that ROWS accepts back as it stands.
void readRows(Call& call)
{
    withBoard(call, [&] {
        const Result<RowImage> rows = call.kit.readRows(call.chip);
        if (!rows.value)
            return call.finish(linkFailure(rows.error));
        call.finish(Outcome::answer(joinedNumbers(*rows.value)));
    });
}

// Rows 0 .. 14, or 0 .. 15 as ROWS? answers (row 15 is read-only and not sent).
void writeRows(Call& call)
{
    // Two lengths pass. Fewer than 15 values is a missing parameter; 17 or more is one too many.
    if (call.parameters.size() != kRowCount && call.parameters.size() != kRowImageSize)
        return call.finish(Outcome::fail(call.parameters.size() < kRowCount ? ScpiError::MissingParameter
                                                                            : ScpiError::ParameterNotAllowed,
                                         "15 or 16 row bytes"));
    SendImage rows{};
    // The loop stops at row 14, so a sixteenth value is neither parsed nor checked. Every row is
    // checked before the link is used: a bad row 9 leaves rows 0 to 8 unsent as well.
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const std::optional<std::uint32_t> value = parseUnsigned(call.parameters[i]);
        if (!value)
            return call.finish(
                Outcome::fail(ScpiError::DataType, "row " + std::to_string(i) + " is not a number"));
        // Tested while still 32 bits wide, as the cast below would turn 256 into 0.
        if (*value > 255)
            return call.finish(
                Outcome::fail(ScpiError::DataOutOfRange, "row " + std::to_string(i) + " is 0 to 255"));
        rows[i] = static_cast<std::uint8_t>(*value);
    }
    // No read comes first as in changeSettings, because the client gave every row that is sent.
    withBoard(call, [&] {
        if (Result<Done> sent = call.kit.writeRows(call.chip, rows); !sent.value)
            return call.finish(linkFailure(std::move(sent.error)));
        call.finish(Outcome::done());
    });
}

// CHANnel and FREQuency: the channel from the parameters, as the panel's list chooses it.
template <ChannelArgument (*Parameters)(const Call&)> void setChannel(Call& call)
{
    // The template argument picks the parser, planChannelParameters for CHANnel and
    // frequencyParameter for FREQuency; the rest is shared. Parsing comes before any transaction,
    // so a wrong channel is reported without touching the board.
    ChannelArgument argument = Parameters(call);
    if (argument.fault)
        return call.finish(std::move(*argument.fault));
    // The return type is spelled out because a bare nullopt would not give the optional Outcome
    // that changeSettings tests; nullopt tells it to commit.
    changeSettings(call, [&](ChipSettings& settings) -> std::optional<Outcome> {
        settings = withChannel(call.chip, settings, *argument.channel);
        return std::nullopt;
    });
}

// The channel the panel shows for the rows read back: plan and index, or
// NONE,-1 off the plans; its frequency in hertz, 0 off the plans.
template <class Answer> void readChannel(Call& call, Answer answer)
{
    // The channel is worked out from the rows at each query and not remembered from the last
    // CHANnel, so rows changed by FIELd, ROWS or a panel count too.
    withBoard(call, [&] {
        const Result<ChipSettings> settings = readSettings(call.kit, call.chip);
        if (!settings.value)
            return call.finish(linkFailure(settings.error));
        call.finish(Outcome::answer(answer(channelOf(call.chip, settings.value->rows))));
    });
}

void queryChannel(Call& call)
{
    readChannel(call, [](const std::optional<ChannelHit>& hit) -> std::string {
        // Keeps the two-part shape of a normal answer, so a client can split it at the comma
        // either way.
        if (!hit)
            return "NONE,-1";
        std::string word = planWord(hit->planId);
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return word + "," + std::to_string(hit->index);
    });
}

void queryFrequency(Call& call)
{
    readChannel(call, [](const std::optional<ChannelHit>& hit) -> std::string {
        if (!hit)
            return "0";
        // The hit holds only a plan and an index, so the channel is looked up in the plan's table.
        // With no decimals, 60.48 GHz is answered as 60480000000.
        return decimal(channelHz(planTable(hit->planId).channels[static_cast<std::size_t>(hit->index)]), 0);
    });
}

void setAutoBand(Call& call)
{
    if (const auto wrong = expectParameters(call, 1, 1))
        return call.finish(*wrong);
    const std::optional<bool> on = parseBoolean(call.parameters[0]);
    if (!on)
        return call.finish(Outcome::fail(ScpiError::DataType, "ON, OFF, 1 or 0"));
    // The flag goes out with a full commit, so the rows just read are sent back along with it.
    changeSettings(call, [&](ChipSettings& settings) -> std::optional<Outcome> {
        settings.autoBand = *on ? 1 : 0;
        return std::nullopt;
    });
}

// Taking the kit's method as a template argument makes each action a plain function that fits the
// command table; SAVE and RELoad differ in nothing else.
template <Result<Done> (RemoteKit::*Action)(ChipType)> void boardAction(Call& call)
{
    withBoard(call, [&] {
        if (Result<Done> sent = (call.kit.*Action)(call.chip); !sent.value)
            return call.finish(linkFailure(std::move(sent.error)));
        call.finish(Outcome::done());
    });
}

void readDirty(Call& call)
{
    withBoard(call, [&] {
        const Result<bool> dirty = call.kit.dirty(call.chip);
        // This tests whether the read succeeded; the flag itself is the value behind it, read in
        // the answer below.
        if (!dirty.value)
            return call.finish(linkFailure(dirty.error));
        call.finish(Outcome::answer(*dirty.value ? "1" : "0"));
    });
}

void readIdentity(Call& call)
{
    withBoard(call, [&] {
        const Result<BoardIdentity> identity = call.kit.identity(call.chip);
        if (!identity.value)
            return call.finish(linkFailure(identity.error));
        // Each part is quoted because the serial may hold any character, a comma included, which
        // would otherwise look like a separator.
        call.finish(Outcome::answer(quotedString(identity.value->serial) + "," +
                                    quotedString(identity.value->hardware) + "," +
                                    quotedString(identity.value->firmware)));
    });
}

// Absence is the answer here and not an error, so this does not go through withBoard.
void readPresent(Call& call)
{
    call.finish(Outcome::answer(call.kit.present(call.chip) ? "1" : "0"));
}

// One analog record, read now, answered by `answer`.
template <class Answer> void withRecord(Call& call, Answer answer)
{
    // Each command reads one record and takes its whole answer from it, so the values in one
    // answer belong together; separate queries read separate records.
    withBoard(call, [&] {
        const Result<ADRecord> record = call.kit.analog(call.chip);
        if (!record.value)
            return call.finish(linkFailure(record.error));
        call.finish(Outcome::answer(answer(*record.value)));
    });
}

// The readouts from `first`, `count` of them, as the panel rounds them.
std::string readouts(const ADRecord& record, std::size_t first, std::size_t count)
{
    std::string text;
    for (std::size_t i = first; i < first + count; ++i) {
        // `i` counts in the readout table, and recordIndex then finds the value in the record, so
        // the answer follows the table's order. The range from `first` must stay within that
        // table.
        const AnalogReadout& readout = analogReadouts()[i];
        text +=
            (text.empty() ? "" : ",") + decimal(readout.value(record[readout.recordIndex]), readout.decimals);
    }
    return text;
}

bool locked(const ADRecord& record)
{
    // With no lamp lit the optional is empty and compares unequal to Lock, so that counts as not
    // locked.
    return litSynthLamp(synthStatusOf(record)) == SynthLamp::Lock;
}

std::string synthesizerWord(const ADRecord& record)
{
    const std::optional<SynthLamp> lamp = litSynthLamp(synthStatusOf(record));
    // No lamp lit has a word of its own, so the query still answers.
    if (!lamp)
        return "NONE";
    std::string word = synthLampName(*lamp);
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

void readStatus(Call& call)
{
    withRecord(call, [](const ADRecord& record) {
        // Readouts first, then band, then lock as 1 or 0: the same values that the narrower STATus
        // queries give one group at a time.
        return readouts(record, 0, kReadoutCount) + "," + std::to_string(synthBandOf(record)) + "," +
               (locked(record) ? "1" : "0");
    });
}
void readTemperatures(Call& call)
{
    // The temperatures are the first kTemperatureReadouts entries of the table; this query and
    // readVoltages both rely on that order.
    withRecord(call, [](const ADRecord& record) { return readouts(record, 0, kTemperatureReadouts); });
}
void readVoltages(Call& call)
{
    withRecord(call, [](const ADRecord& record) {
        // Starts where the temperatures end and takes the remaining entries, so the two queries
        // together cover the table once.
        return readouts(record, kTemperatureReadouts, kReadoutCount - kTemperatureReadouts);
    });
}
void readBand(Call& call)
{
    withRecord(call, [](const ADRecord& record) { return std::to_string(synthBandOf(record)); });
}
void readLock(Call& call)
{
    withRecord(call, [](const ADRecord& record) { return std::string(locked(record) ? "1" : "0"); });
}
void readSynthesizer(Call& call)
{
    withRecord(call, synthesizerWord);
}
void readAnalog(Call& call)
{
    // The record's numbers as they came, without the conversion and rounding that the STATus
    // queries apply.
    withRecord(call, [](const ADRecord& record) { return joinedNumbers(record); });
}

// A setting and its query are two entries with the same header, told apart by the bool. The
// parameter text is more than help: where it is empty the engine refuses parameters before the
// handler runs, so a handler that takes some needs a text here. The closing false on FIELd:CATalog
// and PRESent lets them run at once without waiting for free links.
constexpr std::array kBoard{
    ScpiCommand{"FIELd", false, setField, "<name>,<value>[,<name>,<value>...]"},
    ScpiCommand{"FIELd", true, readField, "<name>"},
    ScpiCommand{"FIELd:CATalog", true, fieldCatalog, {}, false},
    ScpiCommand{"ROWS", false, writeRows, "<row 0>,...,<row 14>[,<row 15>]"},
    ScpiCommand{"ROWS", true, readRows, {}},
    ScpiCommand{"CHANnel", false, setChannel<planChannelParameters>, "WIGIG|11AJ|540|500,<index>"},
    ScpiCommand{"CHANnel", true, queryChannel, {}},
    ScpiCommand{"FREQuency", false, setChannel<frequencyParameter>, "<hertz>|<number>GHZ"},
    ScpiCommand{"FREQuency", true, queryFrequency, {}},
    ScpiCommand{"BAND:AUTO", false, setAutoBand, "ON|OFF|1|0"},
    ScpiCommand{"BAND:AUTO", true, readAutoBand, {}},
    ScpiCommand{"SAVE", false, boardAction<&RemoteKit::save>, {}},
    ScpiCommand{"RELoad", false, boardAction<&RemoteKit::reload>, {}},
    ScpiCommand{"DIRTy", true, readDirty, {}},
    ScpiCommand{"IDENtity", true, readIdentity, {}},
    ScpiCommand{"PRESent", true, readPresent, {}, false},
    ScpiCommand{"STATus", true, readStatus, {}},
    ScpiCommand{"STATus:TEMPerature", true, readTemperatures, {}},
    ScpiCommand{"STATus:VOLTage", true, readVoltages, {}},
    ScpiCommand{"STATus:BAND", true, readBand, {}},
    ScpiCommand{"STATus:LOCK", true, readLock, {}},
    ScpiCommand{"STATus:SYNThesizer", true, readSynthesizer, {}},
    ScpiCommand{"ANALog", true, readAnalog, {}},
};

} // namespace

std::span<const ScpiCommand> boardCommands()
{
    // The table has static storage, so the command pointers that the engine keeps in a waiting
    // callback stay valid.
    return kBoard;
}

} // namespace pelmora::remote
