// SPDX-License-Identifier: MIT
#include "cli_run.h"
#include "emu/state_directory.h"

#include <nlohmann/json.hpp>

namespace pelmora::test {
namespace {

// Serial numbers are 8-bit code-page bytes (Windows-1252), so any byte may
// come: here e-acute, an escape sequence that would clear a terminal, and a
// C1 control.
const emu::wire::Serial kOddSerial{0x52, 0x58, 0xE9, 0x1B, 0x5B, 0x32, 0x4A, 0x81};
// The serial as UTF-8: byte E9 becomes the two bytes C3 A9, and 81, which has no printable
// character in the code page, becomes the control U+0081, or C2 81. The escape sequence stays as
// it is.
const std::string kOddSerialUtf8 = "RX\xC3\xA9\x1B[2J\xC2\x81";
// The serial as text output shows it: the accented letter is kept, and each control becomes a
// visible backslash, an x and two hex digits.
const std::string kOddSerialShown = "RX\xC3\xA9\\x1B[2J\\x81";

class DeviceText : public CliRun {
protected:
    // Puts the odd serial into the receiver's stored state before a test runs its first command.
    // The directory is a local, so it is let go before that command opens it.
    DeviceText()
    {
        const auto directory = emu::StateDirectory::open(stateDir, thisProcess("test"));
        emu::BoardState state = emu::VirtualBoard::factoryState(emu::BoardKind::Receiver);
        state.serial = kOddSerial;
        // The name has to be the one the simulated kit loads for device 0, a receiver; under
        // another name the board would keep its factory serial.
        directory.value->get()->save("board-0-rx.json", state);
    }
};

TEST_F(DeviceText, JsonCarriesTheSerialAsUtf8)
{
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"--json", "list"}, std::vector<std::string>{"--json", "identity", "rx"}}) {
        const CliOutcome outcome = simulated(command);
        ASSERT_EQ(outcome.status, 0) << command[1] << ": " << outcome.err;
        const auto document = nlohmann::json::parse(outcome.out);
        // The list command nests the serial under its controllers, with the receiver first, while
        // identity has it at the top level.
        const auto& serial =
            document.contains("controllers") ? document["controllers"][0]["serial"] : document["serial"];
        // Parsing has already undone the JSON escapes, so this compares real UTF-8 bytes, although
        // the raw output checked below is plain ASCII.
        EXPECT_EQ(serial, kOddSerialUtf8) << command[1];
        // Kept to ASCII: no control character reaches a terminal.
        EXPECT_TRUE(std::ranges::all_of(outcome.out, [](char c) {
            return c == '\n' || (c >= ' ' && c < 0x7F);
        })) << outcome.out;
    }
}

TEST_F(DeviceText, TextEscapesTheSerialsControlCharacters)
{
    const CliOutcome listed = simulated({"list"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out,
              "rx\t0\tsim:0\t" + kOddSerialShown + "\tFW 1.4.7\ntx\t1\tsim:1\tTX10232\tFW 1.4.7\n");

    const CliOutcome identity = simulated({"identity", "rx"});
    ASSERT_EQ(identity.status, 0) << identity.err;
    // The HW line gives the serial's last five bytes, 1B 5B 32 4A 81, as hex, so the controls in
    // them need no escaping.
    EXPECT_EQ(identity.out, kOddSerialShown + "\nHW 1B5B324A81\nFW 1.4.7\n");
}

TEST_F(DeviceText, ASerialWithOddBytesIsChosenByItsUtf8Text)
{
    // The option takes the converted text, not the raw code-page bytes and not the escaped form
    // that list prints.
    const CliOutcome outcome = simulated({"--rx-serial", kOddSerialUtf8, "rows", "rx"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
}

} // namespace
} // namespace pelmora::test
