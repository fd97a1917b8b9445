// SPDX-License-Identifier: MIT
#include "cli_run.h"

#include <nlohmann/json.hpp>

namespace pelmora::test {
namespace {

using Defaults = CliRun;

TEST_F(Defaults, PrintsTheFactoryImagesWithoutAController)
{
    const struct {
        const char* board;
        const char* generation;
        const char* rows;
        // In all four cases this is the low byte of the sum of the fifteen rows. For the first the
        // sum is 1623, or 0x657, which leaves 57.
        const char* checksum;
    } cases[] = {
        {"rx", "gen2", "00 00 00 03 fa 07 c7 90 e0 00 fc 01 ef c0 70", "57"},
        {"rx", "gen3", "00 00 00 03 9e 0f c7 90 e0 00 f0 01 5f 80 76", "2D"},
        {"tx", "gen2", "00 00 f0 1f fe f4 ff 0f 3f 8b fc 01 ef c0 70", "F5"},
        {"tx", "gen3", "00 00 f0 1f 3f f4 8f 0f 3f 8b f0 01 5f 80 76", "F0"},
    };
    for (const auto& c : cases) {
        // No --simulate is given: the images must come without any board, and the empty wire log
        // below confirms that nothing was asked of one.
        const CliOutcome text = run({"defaults", c.board, c.generation});
        EXPECT_EQ(text.status, 0) << text.err;
        EXPECT_EQ(text.out, std::string(c.rows) + "\n");
        const CliOutcome json = run({"defaults", c.board, c.generation, "--json"});
        const auto document = nlohmann::json::parse(json.out);
        EXPECT_EQ(document["checksum"], c.checksum);
        EXPECT_TRUE(wireLines().empty());
    }
}

TEST_F(Defaults, WriteTakesThePrintedImageBack)
{
    const std::string image = run({"defaults", "tx", "gen3"}).out;
    // Cuts off only the newline; the fifteen bytes go in as a single word.
    const CliOutcome written = simulated({"write", "tx", image.substr(0, image.size() - 1)});
    ASSERT_EQ(written.status, 0) << written.err;
    // The transmitter is device 1 of the simulated kit, and the printed bytes follow the three
    // leading ones unchanged.
    EXPECT_EQ(wireWrites().back(), request(1, "00 02 01 00 00 f0 1f 3f f4 8f 0f 3f 8b f0 01 5f 80 76"));
}

TEST_F(Defaults, RefusesAnUnknownGeneration)
{
    const CliOutcome outcome = run({"defaults", "rx", "gen4"});
    // A wrong generation is a usage error, status 2, not a failure of the command.
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("unknown board generation 'gen4' (expected gen2 or gen3)"), std::string::npos);
}

} // namespace
} // namespace pelmora::test
