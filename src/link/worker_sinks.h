// SPDX-License-Identifier: MIT
#pragma once

#include "base/change_observer.h"
#include "base/sinks.h"
#include "link/link_context.h"

#include <optional>

namespace pelmora {

class LinkWorker;

// What a transaction on the link's worker reports through. A message is
// shown on the owner's thread and the transaction waits until it has been
// (a message box holds the controllers, as it always has), unless a capture
// is open on messages() (a remote client's error queue); traces and the
// changes sent are handed back in order, each change under the source it
// was submitted with. Time, the wire log and the locks are the owner's own:
// only one thread uses them at a time, the owner's when the worker is idle.
class WorkerSinks final : private MessageSink, private TraceSink, private ChangeObserver {
public:
    WorkerSinks(LinkWorker& worker, const LinkContext& owner);

    [[nodiscard]] LinkContext context();
    // Where the transactions' messages go; worker's thread only.
    [[nodiscard]] RoutedMessageSink& messages() { return m_messages; }
    // The source of the transaction about to run (worker's thread).
    void setSource(std::optional<ChangeSource> source) { m_source = source; }

private:
    void show(const std::string& text) override;
    void trace(const std::string& text) override;
    [[nodiscard]] bool listening() const override { return m_listening; }
    void rowsSent(ChipType chip, const SendImage& rows) override;
    void autoBandSent(ChipType chip, std::uint8_t value) override;
    void savedToNvram(ChipType chip) override;
    // Hands a change back, to be told under the transaction's source.
    template <class Tell> void handBack(Tell tell);

    LinkWorker& m_worker;
    LinkContext m_owner;
    const bool m_listening; // the owner's trace sink never changes its mind
    std::optional<ChangeSource> m_source;
    RoutedMessageSink m_messages{*this};
};

} // namespace pelmora
