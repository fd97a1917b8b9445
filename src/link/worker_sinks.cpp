// SPDX-License-Identifier: MIT
#include "link/worker_sinks.h"

#include "link/link_worker.h"

namespace pelmora {

// Carries what a transaction on the worker reports over to the owner's thread. The transaction
// works with the result of context(), whose messages, traces and changes lead back here; show()
// waits for the owner, while traces and changes are queued. The source must be set before the
// transaction runs, as handBack attaches it to each change.
WorkerSinks::WorkerSinks(LinkWorker& worker, const LinkContext& owner)
    : m_worker(worker), m_owner(owner), m_listening(owner.traces.listening())
{
}

LinkContext WorkerSinks::context()
{
    // Without an owner's observer the transaction gets none either, so handBack can dereference
    // changes.
    return {m_owner.clock,   m_messages,         *this,
            m_owner.wireLog, m_owner.ownerLocks, m_owner.changes != nullptr ? this : nullptr};
}

void WorkerSinks::show(const std::string& text)
{
    // The text can be captured by reference only because onOwner waits.
    m_worker.onOwner([this, &text] { m_owner.messages.show(text); });
}

void WorkerSinks::trace(const std::string& text)
{
    m_worker.toOwner([this, text] { m_owner.traces.trace(text); });
}

template <class Tell> void WorkerSinks::handBack(Tell tell)
{
    // The source is copied now: m_source may belong to a later transaction when this runs.
    m_worker.toOwner([this, source = m_source, tell] {
        const ScopedChangeSource scope(source, ScopedChangeSource::Replay{});
        tell(*m_owner.changes);
    });
}

void WorkerSinks::rowsSent(ChipType chip, const SendImage& rows)
{
    handBack([chip, rows](ChangeObserver& changes) { changes.rowsSent(chip, rows); });
}

void WorkerSinks::autoBandSent(ChipType chip, std::uint8_t value)
{
    handBack([chip, value](ChangeObserver& changes) { changes.autoBandSent(chip, value); });
}

void WorkerSinks::savedToNvram(ChipType chip)
{
    handBack([chip](ChangeObserver& changes) { changes.savedToNvram(chip); });
}

} // namespace pelmora
