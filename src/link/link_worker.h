// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace pelmora {

// Runs the session's transactions (a report written and the controller's
// pause after it) on a thread of its own, one at a time, in the order they
// were submitted, so that the owner's thread (the window's) never waits out
// a pause. What a transaction has to tell the owner goes back to the
// owner's thread: toOwner() when it need not wait (a change sent), onOwner()
// when it must (a message box: nothing further goes to the controllers
// until it is closed). The worker calls `wake` from its thread when there is
// something to deliver; the owner then calls deliver() on its own.
class LinkWorker {
public:
    using Task = std::function<void()>;

    explicit LinkWorker(std::function<void()> wake);
    // Finishes the transaction in flight, drops those not begun, and
    // delivers what the finished ones handed back; a message box a
    // transaction still asks for is not shown any more.
    ~LinkWorker();
    LinkWorker(const LinkWorker&) = delete;
    LinkWorker& operator=(const LinkWorker&) = delete;

    // ---- the owner's thread ----
    void submit(Task transaction);
    // Runs what the transactions handed back, in the order they did.
    void deliver();
    // No transaction runs or waits.
    [[nodiscard]] bool idle() const;
    // Waits until idle, delivering meanwhile (a message box a transaction
    // asks for is shown from here); then delivers the rest.
    void waitIdle();
    // A task handed back with onOwner() runs now, on the owner's thread
    // (a message box is open): waiting for the worker here would wait for
    // ourselves.
    [[nodiscard]] bool insideOwnerTask() const { return m_ownerTaskDepth > 0; }

    // True on the worker's own thread: inside a transaction.
    [[nodiscard]] bool onWorkerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

    // ---- a transaction, on the worker's thread ----
    void toOwner(Task task);
    // Returns once the owner has run `task`; at once, without running it,
    // while the worker is being closed.
    void onOwner(Task task);

private:
    struct Handed {
        Task task;
        bool* done = nullptr; // set, under the lock, once an onOwner() task has run
    };

    void run();
    // Takes the first task handed back, under the lock.
    bool takeHanded(Handed& handed);
    void runHanded(Handed& handed);

    std::function<void()> m_wake;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed; // a transaction ended or handed something back, or work came
    std::deque<Task> m_transactions;
    std::deque<Handed> m_handed;
    bool m_running = false; // a transaction is in flight
    bool m_closing = false;
    int m_ownerTaskDepth = 0; // owner's thread only
    std::thread m_thread;     // last: it starts once the rest is set up
};

} // namespace pelmora
