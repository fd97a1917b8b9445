// SPDX-License-Identifier: MIT
// The link's worker: transactions one at a time in the order given, what
// they hand back delivered on the owner's thread in the same order, a task
// they wait for run by the owner, and a close that finishes the transaction
// in flight and drops the rest.
#include "link/link_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace pelmora::test {
namespace {

TEST(LinkWorker, RunsTransactionsInOrderAndDeliversWhatTheyHandBackOnTheOwnersThread)
{
    std::atomic<int> wakes = 0;
    LinkWorker worker([&wakes] { ++wakes; });
    const std::thread::id owner = std::this_thread::get_id();
    std::vector<int> ran;       // by the worker
    std::vector<int> delivered; // on the owner's thread
    bool everOnOwner = true;
    for (int i = 0; i < 50; ++i)
        worker.submit([&, i] {
            EXPECT_NE(std::this_thread::get_id(), owner);
            ran.push_back(i);
            worker.toOwner([&, i] {
                everOnOwner &= std::this_thread::get_id() == owner;
                delivered.push_back(i);
            });
        });
    worker.waitIdle();
    EXPECT_TRUE(worker.idle());
    std::vector<int> expected(50);
    for (int i = 0; i < 50; ++i)
        expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(delivered, expected);
    EXPECT_TRUE(everOnOwner);
    EXPECT_EQ(wakes, 50);
    worker.deliver(); // nothing more
    EXPECT_EQ(delivered.size(), 50U);
}

// A message box: the transaction goes on only once the owner has shown it,
// and nothing after it starts meanwhile.
TEST(LinkWorker, ATransactionWaitsForTheTaskItHandsToTheOwner)
{
    std::promise<void> asked;
    LinkWorker worker([&asked, first = true]() mutable {
        if (std::exchange(first, false))
            asked.set_value();
    });
    std::vector<std::string> events; // in the order they happened
    std::mutex eventsMutex;
    const auto note = [&](const std::string& event) {
        const std::lock_guard lock(eventsMutex);
        events.push_back(event);
    };
    worker.submit([&] {
        note("first begins");
        worker.onOwner([&] {
            EXPECT_TRUE(worker.insideOwnerTask());
            note("box shown");
        });
        note("first ends");
    });
    worker.submit([&] { note("second"); });
    asked.get_future().wait();
    EXPECT_FALSE(worker.idle());
    {
        const std::lock_guard lock(eventsMutex);
        EXPECT_EQ(events, std::vector<std::string>{"first begins"});
    }
    worker.waitIdle(); // shows the box, then waits for the rest
    EXPECT_FALSE(worker.insideOwnerTask());
    EXPECT_EQ(events, (std::vector<std::string>{"first begins", "box shown", "first ends", "second"}));
}

// Closing with work in flight: the transaction in flight ends (without the
// box it still wanted), what it handed back is delivered, and nothing after it runs.
TEST(LinkWorker, ClosingFinishesTheTransactionInFlightAndDropsTheRest)
{
    std::promise<void> asked;
    std::vector<std::string> events;
    {
        LinkWorker worker([&asked, first = true]() mutable {
            if (std::exchange(first, false))
                asked.set_value();
        });
        worker.submit([&] {
            worker.onOwner([&] { events.push_back("box shown"); });
            worker.toOwner([&] { events.push_back("first's change"); });
        });
        worker.submit([&] { events.push_back("second"); });
        asked.get_future().wait();
    }
    EXPECT_EQ(events, std::vector<std::string>{"first's change"});
}

} // namespace
} // namespace pelmora::test
