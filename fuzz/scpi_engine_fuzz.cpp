// SPDX-License-Identifier: MIT
// The remote-control engine against any bytes a client sends, in any pieces,
// on virtual boards whose links are sometimes busy, with lock checks that are
// answered late or never and clients that vanish mid-command. Every answer is
// one line of printable ASCII, and no link is left busy.
#include "base/clock.h"
#include "base/sinks.h"
#include "emu/virtual_backend.h"
#include "fuzz_input.h"
#include "link/controller_session.h"
#include "remote/remote_connection.h"
#include "remote/session_kit.h"

#include <functional>
#include <memory>

namespace pelmora::fuzz {
namespace {

class Silent final : public MessageSink {
public:
    void show(const std::string&) override {}
};

// Links free, busy for good or free a little later; verdicts now, later or never.
class FuzzKit final : public remote::SessionKit {
public:
    FuzzKit(ControllerSession& session, RoutedMessageSink& messages, FuzzInput& input)
        : SessionKit(session, messages), m_input(input)
    {
    }

    void whenLinksFree(std::function<void(bool)> work) override
    {
        switch (m_input.byte() % 4) {
        case 0:
            work(false);
            return;
        case 1:
            later.push_back([work] { work(true); });
            return;
        default:
            work(true);
        }
    }

    void watchLock(const std::string& label, std::function<void(remote::LockVerdict)> done) override
    {
        if (m_input.byte() % 3 == 0)
            return; // no verdict ever
        later.push_back([label, done] { done({true, "Rx and Tx locked at " + label}); });
    }

    std::vector<std::function<void()>> later;

private:
    FuzzInput& m_input;
};

void checkAnswer(const std::string& bytes)
{
    require(!bytes.empty() && bytes.back() == '\n', "an answer ends its line");
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        require(c >= 0x20 && c < 0x7F, "an answer is printable ASCII on one line");
    }
}

} // namespace
} // namespace pelmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pelmora;
    fuzz::FuzzInput input(data, size);
    VirtualClock clock;
    auto backend = emu::VirtualBackend::create({}, clock);
    fuzz::Silent user;
    RoutedMessageSink messages(user);
    NullTraceSink traces;
    ControllerSession session(**backend.value, LinkContext{clock, messages, traces, nullptr},
                              kDefaultControllerVendorId);
    session.DetectControllers();
    fuzz::FuzzKit kit(session, messages, input);
    const remote::EngineInfo info{"fuzz"};
    const remote::InputLimits limits{256, 4};
    auto connection = std::make_unique<remote::RemoteConnection>(kit, info, fuzz::checkAnswer, limits);
    while (!input.empty()) {
        const std::uint8_t step = input.byte();
        if (step == 0xFF) { // the client goes away, and another comes
            connection = std::make_unique<remote::RemoteConnection>(kit, info, fuzz::checkAnswer, limits);
            continue;
        }
        if (step >= 0xF8) { // what waited runs now
            for (const auto& run : std::exchange(kit.later, {}))
                run();
            continue;
        }
        const std::vector<std::uint8_t> piece = input.bytes(step % 64);
        connection->received(std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()));
        fuzz::require(!session.busy(eCT_RX) && !session.busy(eCT_TX), "no link is left busy");
    }
    connection.reset();
    for (const auto& run : std::exchange(kit.later, {}))
        run(); // their client is gone: nothing may happen
    return 0;
}
