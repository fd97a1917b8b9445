// SPDX-License-Identifier: MIT
#include "scpi_bench.h"

namespace pelmora::test {

// Calls the work before returning, with false when a test has cleared linksFree.
void ScpiBench::Kit::whenLinksFree(std::function<void(bool)> work)
{
    work(linksFree);
}

// Only keeps the callback; the command stays unanswered until the test calls pendingLock. A second
// watch replaces the first one's callback.
void ScpiBench::Kit::watchLock(const std::string& label, std::function<void(remote::LockVerdict)> done)
{
    lockWatches.push_back(label);
    pendingLock = std::move(done);
}

ScpiBench::ScpiBench(emu::VirtualBackendConfig config)
    : bench(std::move(config)),
      session(*bench.backend, bench.routedContext(), emu::wire::kControllerVendorId),
      kit(session, bench.routed),
      client(kit, info, [this](std::string line) { answers.push_back(std::move(line)); })
{
    session.DetectControllers();
    (void)bench.takeWire();
}

std::vector<std::string> ScpiBench::send(const std::string& message)
{
    client.execute(message);
    // Empties the list for the next message. Lines that arrive later, such as after a lock
    // verdict, are returned by the next send().
    return std::exchange(answers, {});
}

std::string ScpiBench::query(const std::string& message)
{
    const std::vector<std::string> lines = send(message);
    return lines.empty() ? std::string{} : lines.back();
}

std::string ScpiBench::errors()
{
    return query("SYSTem:ERRor:ALL?");
}

} // namespace pelmora::test
