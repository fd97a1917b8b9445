// SPDX-License-Identifier: MIT
#include "session_kit.h"

#include "base/sinks.h"
#include "link/code_page.h"
#include "link/controller_session.h"
#include "link/discovery_report.h"
#include "link/records.h"

#include <optional>

namespace pelmora::remote {

namespace {

// Runs the remote operations by calling the controller session's commands and turning what comes
// back into a Result. An operation opens a capture on the sink messagesHere() picks, sends its
// commands, then lets outcome() or done() weigh the returned value against the captured messages.
// Changes that went through, and rows that were read, are passed to the hooks committed(),
// reloaded() and rowsRead() before the operation returns. present() takes no capture and hands
// back the session's answer as it is.
std::string joined(const std::vector<std::string>& messages)
{
    std::string text;
    for (const std::string& message : messages)
        text += (text.empty() ? "" : "; ") + message;
    return text;
}

// The value, unless a message was shown or nothing came: then the messages,
// or `missing` when the link said nothing.
template <class T>
Result<T> outcome(const std::optional<T>& value, const RoutedMessageSink::Capture& capture,
                  const char* missing)
{
    // Messages win over a value: a read that returned data but also raised a message counts as
    // failed and its data is dropped. Messages "a" and "b" come back as "a; b".
    if (!capture.messages().empty())
        return {std::nullopt, joined(capture.messages())};
    if (!value)
        return {std::nullopt, missing};
    return {value, {}};
}

// Done when every report went out; else what the link said.
Result<Done> done(bool sent, const RoutedMessageSink::Capture& capture)
{
    // Unlike in outcome(), success here ignores the messages; they matter only when sending
    // failed.
    if (sent)
        return {Done{}, {}};
    const std::string said = joined(capture.messages());
    return {std::nullopt, said.empty() ? "the controller did not take the command" : said};
}

} // namespace

SessionKit::SessionKit(ControllerSession& session, RoutedMessageSink& messages)
    : m_session(session), m_messages(messages)
{
}

RoutedMessageSink& SessionKit::messagesHere()
{
    // Looked up anew for each operation, because the answer depends on the calling thread.
    RoutedMessageSink* link = m_session.linkMessages();
    return link != nullptr ? *link : m_messages;
}

bool SessionKit::present(ChipType chip)
{
    return m_session.present(chip);
}

Result<BoardIdentity> SessionKit::identity(ChipType chip)
{
    // Opened before the first read, or a message from that read would miss the capture.
    const RoutedMessageSink::Capture capture(messagesHere());
    const std::optional<SerialNumberRecord> serial = m_session.ReadSerialNumber(chip);
    const std::optional<FirmwareVersionRecord> firmware = m_session.ReadFirmwareVersion(chip);
    std::optional<BoardIdentity> identity;
    // Both records are required, yet the second read runs even when the first gave nothing, so the
    // error can carry the messages of both.
    if (serial && firmware)
        identity = BoardIdentity{codePageToUtf8(serialTextOf(*serial)), hardwareIdText(*serial),
                                 firmwareVersionText(*firmware)};
    return outcome(identity, capture, "no identity came from the controller");
}

Result<RowImage> SessionKit::readRows(ChipType chip)
{
    const RoutedMessageSink::Capture capture(messagesHere());
    const std::optional<RowImage> rows = m_session.ReadRows(chip);
    // Depends on the rows alone, so the hook runs even when a captured message makes outcome()
    // report a failure.
    if (rows)
        rowsRead(chip);
    return outcome(rows, capture, "no rows came from the controller");
}

Result<std::uint8_t> SessionKit::readAutoBand(ChipType chip)
{
    const RoutedMessageSink::Capture capture(messagesHere());
    const std::optional<std::uint16_t> flag = m_session.readAutoSynthBand(chip);
    std::optional<std::uint8_t> value;
    // Any nonzero flag becomes 1, so callers see only 0, 1 or an error.
    if (flag)
        value = *flag != 0 ? 1 : 0;
    return outcome(value, capture, "no band flag came from the controller");
}

Result<Done> SessionKit::commit(ChipType chip, const ChipSettings& settings)
{
    const RoutedMessageSink::Capture capture(messagesHere());
    // Each send is stored before the two are combined; in a single && expression a failed row send
    // would skip the flag.
    const bool rowsSent = m_session.SendRows(chip, settings.rows);
    const bool flagSent = m_session.setAutoSynthBand(chip, settings.autoBand); // sent after a failure too
    Result<Done> result = done(rowsSent && flagSent, capture);
    if (result.value)
        committed(chip, settings.rows, settings.autoBand);
    return result;
}

Result<Done> SessionKit::writeRows(ChipType chip, const SendImage& rows)
{
    const RoutedMessageSink::Capture capture(messagesHere());
    Result<Done> result = done(m_session.SendRows(chip, rows), capture);
    // The empty flag tells the hook that this write did not touch the band flag.
    if (result.value)
        committed(chip, rows, std::nullopt);
    return result;
}

Result<Done> SessionKit::save(ChipType chip)
{
    const RoutedMessageSink::Capture capture(messagesHere());
    return done(m_session.SaveToNVRAM(chip), capture);
}

Result<Done> SessionKit::reload(ChipType chip)
{
    const RoutedMessageSink::Capture capture(messagesHere());
    Result<Done> result = done(m_session.ReloadRows(chip), capture);
    if (result.value)
        reloaded(chip);
    return result;
}

Result<bool> SessionKit::dirty(ChipType chip)
{
    const RoutedMessageSink::Capture capture(messagesHere());
    const std::optional<bool> flag = m_session.ReadDirty(chip);
    return outcome(flag, capture, "no dirty flag came from the controller");
}

Result<ADRecord> SessionKit::analog(ChipType chip)
{
    const RoutedMessageSink::Capture capture(messagesHere());
    const std::optional<ADRecord> record = m_session.PollController(chip);
    return outcome(record, capture, "no analog record came from the controller");
}

} // namespace pelmora::remote
