// SPDX-License-Identifier: MIT
#include "link/link_worker.h"

#include <algorithm>
#include <utility>

namespace pelmora {

LinkWorker::LinkWorker(std::function<void()> wake) : m_wake(std::move(wake)), m_thread([this] { run(); }) {}

// Must run on the owner's thread, because the last deliver() runs handed-back tasks right here.
// The queue is emptied under the same lock that sets m_closing, so run() finds nothing to start
// and returns.
LinkWorker::~LinkWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
        m_transactions.clear();
        // An owner's task waited for is given up: its transaction goes on.
        std::erase_if(m_handed, [](const Handed& handed) {
            // The worker sleeps in onOwner() until this is set; left false, the join below would
            // wait forever. The pointer is still valid because onOwner() cannot return before
            // then.
            if (handed.done != nullptr)
                *handed.done = true;
            return handed.done != nullptr;
        });
    }
    m_changed.notify_all();
    m_thread.join();
    deliver();
}

void LinkWorker::submit(Task transaction)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_closing)
            return;
        m_transactions.push_back(std::move(transaction));
    }
    m_changed.notify_all();
}

bool LinkWorker::idle() const
{
    const std::lock_guard lock(m_mutex);
    return !m_running && m_transactions.empty();
}

bool LinkWorker::takeHanded(Handed& handed)
{
    if (m_handed.empty())
        return false;
    handed = std::move(m_handed.front());
    m_handed.pop_front();
    return true;
}

void LinkWorker::runHanded(Handed& handed)
{
    // Only an onOwner() task holds its transaction: a toOwner() one may wait for the worker.
    const bool holding = handed.done != nullptr;
    if (handed.task) {
        // A count rather than a flag, because a task that itself calls deliver() or waitIdle() can
        // nest another one.
        m_ownerTaskDepth += holding ? 1 : 0;
        handed.task();
        m_ownerTaskDepth -= holding ? 1 : 0;
    }
    if (handed.done != nullptr) {
        {
            // Set under the lock so that the worker cannot test done, miss the change and then
            // sleep through the notification. Once unlocked, done may vanish with onOwner()'s
            // frame, so it is not touched again.
            const std::lock_guard lock(m_mutex);
            *handed.done = true;
        }
        m_changed.notify_all();
    }
}

void LinkWorker::deliver()
{
    for (;;) {
        Handed handed;
        {
            const std::lock_guard lock(m_mutex);
            if (!takeHanded(handed))
                return;
        }
        // Runs without the lock, so the task may call submit() or idle(), which take it
        // themselves.
        runHanded(handed);
    }
}

void LinkWorker::waitIdle()
{
    for (;;) {
        Handed handed;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock,
                           [this] { return !m_handed.empty() || (!m_running && m_transactions.empty()); });
            if (!takeHanded(handed))
                return; // idle, and nothing handed back
        }
        runHanded(handed);
    }
}

void LinkWorker::toOwner(Task task)
{
    {
        const std::lock_guard lock(m_mutex);
        // Accepted even while closing: the destructor delivers it after the join.
        m_handed.push_back({std::move(task)});
    }
    m_changed.notify_all();
    m_wake();
}

void LinkWorker::onOwner(Task task)
{
    bool done = false;
    {
        std::unique_lock lock(m_mutex);
        if (m_closing)
            return;
        m_handed.push_back({std::move(task), &done});
    }
    m_changed.notify_all();
    m_wake();
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&done] { return done; });
}

void LinkWorker::run()
{
    for (;;) {
        Task transaction;
        {
            std::unique_lock lock(m_mutex);
            // Reached at the start and after each transaction, whose task object is already
            // destroyed by then, so idle() also means that its captures are released.
            m_running = false;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_closing || !m_transactions.empty(); });
            if (m_transactions.empty())
                return; // closing
            transaction = std::move(m_transactions.front());
            m_transactions.pop_front();
            m_running = true;
        }
        transaction();
    }
}

} // namespace pelmora
