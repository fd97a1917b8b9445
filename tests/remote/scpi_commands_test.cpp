// SPDX-License-Identifier: MIT
// The command set on virtual boards, asserting what crosses the wire.
#include "scpi_bench.h"

#include "chip/chip_fields.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelmora::test {
namespace {

// Each report written as its kind and command code: "01 01" reads rows,
// "02 01" sends them, "01 0b" / "02 0b" the band flag.
std::vector<std::string> heads(const std::vector<std::vector<std::uint8_t>>& writes)
{
    std::vector<std::string> texts;
    for (const auto& report : writes) {
        char text[8];
        std::snprintf(text, sizeof text, "%02x %02x", report.at(1), report.at(2));
        texts.emplace_back(text);
    }
    return texts;
}

const std::string kRxNormalRows = "0,0,0,3,158,15,199,144,224,0,240,1,95,128,117,0";

class ScpiCommands : public ::testing::Test {
protected:
    ScpiBench s;
};

TEST_F(ScpiCommands, IdentityNamesMakerModelBothSerialNumbersAndVersion)
{
    const std::string idn = s.query("*IDN?");
    EXPECT_TRUE(idn.starts_with("Morvane,Pelmora 60 GHz kit,RX ")) << idn;
    EXPECT_TRUE(idn.ends_with(",1.2.3")) << idn;
    EXPECT_NE(idn.find(" TX "), std::string::npos) << idn;
    EXPECT_EQ(std::ranges::count(idn, ','), 3) << idn;
    EXPECT_EQ(s.errors(), "0,\"No error\"");
}

// A field is set as a panel commits: the chip read, then rows and flag sent,
// every other bit as it was; the board's panel is told.
TEST_F(ScpiCommands, FieldSetReadsTheChipAndCommitsRowsThenFlag)
{
    EXPECT_EQ(s.send("RX:FIELD ifAtten,15"), std::vector<std::string>{});
    EXPECT_EQ(heads(s.bench.takeWrites()), (std::vector<std::string>{"01 01", "01 0b", "02 01", "02 0b"}));
    EXPECT_EQ(s.kit.shown, (std::vector<std::pair<ChipType, std::optional<std::uint8_t>>>{{eCT_RX, 1}}));
    EXPECT_EQ(s.query("RX:FIELD? IFATTEN"), "15");
    EXPECT_EQ(s.query("RX:ROWS?"), "0,0,0,3,158,255,199,144,224,0,240,1,95,128,117,0");

    // Several pairs go in one commit; autoBand by name too.
    (void)s.bench.takeWrites();
    s.send("rx:fiel ifAtten,0,synthFreq,#H1F,autoBand,0");
    EXPECT_EQ(heads(s.bench.takeWrites()).size(), 4U);
    EXPECT_EQ(s.query("RX:FIELD? synthFreq;FIELD? autoBand;BAND:AUTO?"), "31;0;0");
    EXPECT_EQ(s.errors(), "0,\"No error\"");
    // A field's read asks only what its answer needs: the rows, or the flag.
    (void)s.bench.takeWrites();
    EXPECT_EQ(s.query("RX:FIELD? ifAtten;FIELD? autoBand"), "0;0");
    EXPECT_EQ(heads(s.bench.takeWrites()), (std::vector<std::string>{"01 01", "01 0b"}));
}

TEST_F(ScpiCommands, RefusedSettingsSendNothingAndSayWhyInTheQueue)
{
    struct Case {
        const char* command;
        const char* error;
    };
    for (const auto& [command, error] :
         {Case{"RX:FIELD ifAtten,16", "-222,\"Data out of range;ifAtten is 0 to 15\""},
          Case{"RX:FIELD nonsense,1", "-224,\"Illegal parameter value;no field nonsense on the receiver "
                                      "(FIELd:CATalog? lists them)\""},
          Case{"RX:FIELD ifAtten", "-109,\"Missing parameter;<name>,<value> pairs\""},
          Case{"RX:FIELD ifAtten,x", "-104,\"Data type error;ifAtten takes a whole number\""},
          Case{"RX:FIELD autoBand,2", "-222,\"Data out of range;autoBand is 0 to 1\""},
          Case{"TX:ROWS 1,2,3", "-109,\"Missing parameter;15 or 16 row bytes\""},
          Case{"TX:ROWS 0,0,0,0,0,0,0,0,0,0,0,0,0,0,256", "-222,\"Data out of range;row 14 is 0 to 255\""},
          Case{"KIT:CHAN WIGIG,4", "-222,\"Data out of range;IEEE 802.11ad WiGig: 0 to 3\""},
          Case{"KIT:CHAN 600,0", "-224,\"Illegal parameter value;plans: WIGIG, 11AJ, 540, 500\""},
          Case{"RX:FREQ 61.1GHZ", "-222,\"Data out of range;no channel of the plans at that frequency\""},
          Case{"RX:BAND:AUTO maybe", "-104,\"Data type error;ON, OFF, 1 or 0\""},
          Case{"RX:SAVE now", "-108,\"Parameter not allowed;RX:SAVE takes none\""},
          Case{"RX:LOUDNESS 11", "-113,\"Undefined header;RX:LOUDNESS\""},
          Case{"*ESE 256", "-222,\"Data out of range;0 to 255\""}}) {
        s.send(command);
        EXPECT_EQ(s.errors(), error) << command;
        const auto sent = heads(s.bench.takeWrites());
        EXPECT_TRUE(std::ranges::none_of(sent, [](const std::string& head) {
            return head.starts_with("02");
        })) << command;
    }
}

TEST_F(ScpiCommands, RowsAreReadAndWrittenAsPlainNumbers)
{
    EXPECT_EQ(s.query("RX:ROWS?"), kRxNormalRows);
    (void)s.bench.takeWrites();
    // What ROWS? answers is taken back; row 15 is read-only and not sent.
    s.send("TX:ROWS " + kRxNormalRows);
    const auto writes = s.bench.takeWrites();
    ASSERT_EQ(heads(writes), std::vector<std::string>{"02 01"});
    EXPECT_EQ(writes[0][3 + 4], 158);
    EXPECT_EQ(s.kit.shown,
              (std::vector<std::pair<ChipType, std::optional<std::uint8_t>>>{{eCT_TX, std::nullopt}}));
    EXPECT_EQ(s.query("TX:ROWS?"), kRxNormalRows);
}

// Both boards, receiver first, each read then committed with automatic band on.
TEST_F(ScpiCommands, KitChannelPutsBothBoardsOnItAsSyncDoes)
{
    s.send("RX:BAND:AUTO OFF");
    (void)s.bench.takeWire();
    s.send("KIT:CHANnel 540,8");
    const auto wire = s.bench.takeWire();
    std::vector<std::string> order;
    for (const WireEvent& event : wire)
        if (event.mark == '>')
            order.push_back(event.name + " " + (event.bytes[1] == 2 ? "send" : "read") +
                            std::to_string(event.bytes[2]));
    EXPECT_EQ(order, (std::vector<std::string>{"0 read1", "0 read11", "0 send1", "0 send11", "1 read1",
                                               "1 read11", "1 send1", "1 send11"}));
    EXPECT_EQ(s.query("RX:CHAN?;TX:CHAN?;RX:FREQ?;RX:BAND:AUTO?"), "540,8;540,8;61560000000;1");
    s.send("KIT:FREQ 60.48 GHz");
    EXPECT_EQ(s.query("RX:CHAN?;TX:FREQ?"), "WIGIG,1;60480000000");
    EXPECT_EQ(s.errors(), "0,\"No error\"");
}

// The lock check is a query that waits for the verdict; the message goes on after it.
TEST_F(ScpiCommands, LockQueryWaitsForTheVerdictThenAnswersTheRest)
{
    s.send("KIT:CHAN WIGIG,1");
    EXPECT_EQ(s.send("KIT:LOCK?;*OPC?"), std::vector<std::string>{});
    EXPECT_TRUE(s.client.busy());
    EXPECT_EQ(s.kit.lockWatches, std::vector<std::string>{"60.48 GHz"});
    s.kit.pendingLock({true, "Rx and Tx locked at 60.48 GHz"});
    EXPECT_FALSE(s.client.busy());
    EXPECT_EQ(s.answers, std::vector<std::string>{"1,\"Rx and Tx locked at 60.48 GHz\";1"});
}

TEST_F(ScpiCommands, StatusReadoutsArePlainNumbersAsThePanelRoundsThem)
{
    const std::string status = s.query("RX:STATus?");
    EXPECT_EQ(std::ranges::count(status, ','), 8) << status;
    const std::string parts = s.query("RX:STAT:TEMP?;STAT:VOLT?;STAT:BAND?;STAT:LOCK?");
    EXPECT_EQ(std::ranges::count(parts, ','), 1 + 4) << parts;
    EXPECT_EQ(std::ranges::count(parts, ';'), 3) << parts;
    EXPECT_EQ(s.query("RX:ANAL?").size() > 0, true);
    const std::string synth = s.query("TX:STAT:SYNT?");
    EXPECT_TRUE(synth == "LOCK" || synth == "LOW" || synth == "HIGH" || synth == "NONE") << synth;
    // Each is a fresh record, read as the poll reads it.
    (void)s.bench.takeWrites();
    s.query("TX:STAT?");
    EXPECT_EQ(heads(s.bench.takeWrites()), std::vector<std::string>{"01 05"});
}

TEST_F(ScpiCommands, SaveReloadDirtyAndIdentityOfABoard)
{
    s.send("TX:FIELD synthFreq,3");
    EXPECT_EQ(s.query("TX:DIRTy?"), "1");
    s.send("TX:SAVE");
    EXPECT_EQ(s.query("TX:DIRT?"), "0");
    s.send("TX:FIELD synthFreq,4;:TX:RELoad");
    EXPECT_EQ(s.query("TX:FIELD? synthFreq"), "3");
    const std::string identity = s.query("RX:IDENtity?");
    EXPECT_TRUE(identity.starts_with("\"")) << identity;
    EXPECT_EQ(std::ranges::count(identity, '"'), 6) << identity;
    EXPECT_EQ(s.errors(), "0,\"No error\"");
}

// While a window's command holds the links, a remote command waits; one that
// waited too long fails with a time-out and puts nothing on the wire.
TEST_F(ScpiCommands, BusyLinksTimeOutWithNothingSent)
{
    s.kit.linksFree = false;
    EXPECT_EQ(s.send("RX:FIELD ifAtten,3;*OPC?"), std::vector<std::string>{"1"});
    EXPECT_TRUE(s.bench.takeWrites().empty());
    EXPECT_EQ(s.errors(), "-365,\"Time out error;the links stayed busy (a message box is open)\"");
}

// A failure on the link is a hardware error for the client, never a box for
// the user at the bench.
TEST(ScpiLinkFailures, GoToTheClientsQueueNeverToTheUser)
{
    ScpiBench s(simulate({emu::BoardKind::Receiver}, {{0, {emu::FaultKind::Silent, 1000}}}));
    s.bench.clock.sleepMs(1000);
    EXPECT_EQ(s.send("RX:ROWS?;*OPC?;TX:ROWS?"), std::vector<std::string>{"1"});
    const std::string errors = s.errors();
    EXPECT_TRUE(errors.starts_with("-240,\"Hardware error;")) << errors;
    EXPECT_NE(errors.find("-241,\"Hardware missing;no transmitter controller\""), std::string::npos)
        << errors;
    EXPECT_EQ(s.bench.messages.shown, std::vector<std::string>{});
}

TEST_F(ScpiCommands, HelpListsEveryHeaderAndTheFieldsWithTheirRanges)
{
    const std::string headers = s.query("SYSTem:HELP:HEADers?");
    for (const char* header :
         {"\"*IDN?\"", "\"SYSTem:ERRor[:NEXT]?\"", "\"RX:FIELd <name>,<value>[,<name>,<value>...]\"",
          "\"TX:STATus:LOCK?\"", "\"KIT:LOCK?\"", "\"KIT:CHANnel WIGIG|11AJ|540|500,<index>\""})
        EXPECT_NE(headers.find(header), std::string::npos) << header;

    const std::string catalog = s.query("TX:FIELd:CATalog?");
    for (const NamedField& field : chipFields(eCT_TX))
        EXPECT_NE(
            catalog.find("\"" + std::string(field.name) + "\",0," + std::to_string(fieldMax(field.layout))),
            std::string::npos)
            << field.name;
    EXPECT_TRUE(catalog.ends_with("\"autoBand\",0,1"));
    EXPECT_TRUE(s.bench.takeWrites().empty());
}

} // namespace
} // namespace pelmora::test
