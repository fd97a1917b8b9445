// SPDX-License-Identifier: MIT
// The host-side cost of the link: what one poll tick and one row write take
// on the GUI thread apart from the controller's own time, which the virtual
// clock skips. A tick must stay far below its 200 ms period.
#include "base/clock.h"
#include "base/sinks.h"
#include "emu/virtual_backend.h"
#include "link/controller_session.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace pelmora {
namespace {

struct QuietMessages final : MessageSink {
    void show(const std::string& text) override { throw std::runtime_error(text); }
};

struct Bench {
    Bench()
    {
        auto created = emu::VirtualBackend::create({}, clock);
        if (!created.value)
            throw std::runtime_error(created.error);
        backend = std::move(*created.value);
        session = std::make_unique<ControllerSession>(*backend, LinkContext{clock, messages, traces},
                                                      kDefaultControllerVendorId);
        session->DetectControllers();
    }
    VirtualClock clock;
    QuietMessages messages;
    NullTraceSink traces;
    std::unique_ptr<emu::VirtualBackend> backend;
    std::unique_ptr<ControllerSession> session;
};

void PollTick(benchmark::State& state)
{
    Bench bench;
    for (auto _ : state)
        bench.session->onTimer();
}
BENCHMARK(PollTick);

void SendRowsAndBand(benchmark::State& state)
{
    Bench bench;
    const SendImage rows{0x00, 0x00, 0x00, 0x03, 0x9E, 0x0F, 0xC7, 0x90,
                         0xE0, 0x00, 0xF0, 0x01, 0x5F, 0x80, 0x75};
    for (auto _ : state) {
        bench.session->SendRows(eCT_RX, rows);
        bench.session->setAutoSynthBand(eCT_RX, 1);
    }
}
BENCHMARK(SendRowsAndBand);

} // namespace
} // namespace pelmora
