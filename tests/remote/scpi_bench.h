// SPDX-License-Identifier: MIT
#pragma once

#include "remote/engine_info.h"
#include "remote/scpi_client.h"
#include "remote/session_kit.h"
#include "session_fixture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::test {

// The remote commands on virtual boards: a session with both boards
// detected, its messages routed as the programs route them, and one client.
// The links are free unless a test says otherwise; the lock check waits
// until the test gives its verdict.
class ScpiBench {
public:
    explicit ScpiBench(emu::VirtualBackendConfig config = {});

    // Sends one program message; the lines answered so far.
    std::vector<std::string> send(const std::string& message);
    // The one line a message answers; empty when none came.
    std::string query(const std::string& message);
    // Every error the client's queue held, oldest first, as SYSTem:ERRor:ALL? gives them.
    std::string errors();

    class Kit final : public remote::SessionKit {
    public:
        using SessionKit::SessionKit;
        void whenLinksFree(std::function<void(bool)> work) override;
        void watchLock(const std::string& label, std::function<void(remote::LockVerdict)> done) override;

        bool linksFree = true;
        std::vector<std::string> lockWatches;
        std::function<void(remote::LockVerdict)> pendingLock;
        std::vector<std::pair<ChipType, std::optional<std::uint8_t>>> shown;

    protected:
        void committed(ChipType chip, const SendImage&, std::optional<std::uint8_t> autoBand) override
        {
            shown.emplace_back(chip, autoBand);
        }
    };

    VirtualBench bench;
    ControllerSession session;
    Kit kit;
    remote::EngineInfo info{"1.2.3"};
    std::vector<std::string> answers;
    remote::ScpiClient client;
};

} // namespace pelmora::test
