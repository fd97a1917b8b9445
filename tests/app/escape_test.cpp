// SPDX-License-Identifier: MIT
// Escape in the main window ends the program, as Exit does; it asks first
// only when that would stop the telemetry log or drop remote clients.
#include "app/remote_port.h"
#include "panel_bench.h"

#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace pelmora::test {
namespace {

// One case: what is running when Escape is pressed, the answer lined up, and the question and
// outcome expected.
struct EscapeCase {
    const char* name;
    bool logging;
    int clients;
    PromptAnswer answer;
    const char* asked; // nothing when no question comes
    bool ends;
};

class Escape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, EndsTheProgramAskingOnlyWhenSomethingWouldBeLost)
{
    const EscapeCase& c = GetParam();
    // The process id in the name keeps test processes running side by side from sharing a log
    // file.
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("pelmora-escape-" + std::to_string(::getpid()) + ".csv");
    remote::RemotePortSettings port;
    port.listen.port = 0; // the system picks one
    PanelBench b(true, {}, port, c.logging ? std::optional(log) : std::nullopt);
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < c.clients; ++i) {
        clients.push_back(std::make_unique<QTcpSocket>());
        // The port is the text after the last colon, so an address ending in ":5000" gives 5000
        // even when the host part contains colons itself.
        clients.back()->connectToHost(QStringLiteral("127.0.0.1"),
                                      b.dlg->remotePort()->address().section(':', -1).toUShort());
    }
    // Connections complete in the event loop, which this wait runs. Without it Escape could be
    // pressed before the port counts its clients, and the question would not match.
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.dlg->remotePort()->clients().size() == c.clients; }));
    b.dlg->show();
    // An answer is lined up even where no question is expected; the empty asked() list then shows
    // that none was put.
    b.prompter.script(c.answer);

    QTest::keyClick(b.dlg.get(), Qt::Key_Escape);

    if (c.asked) {
        ASSERT_EQ(b.prompter.asked().size(), 1U);
        EXPECT_EQ(b.prompter.asked()[0], (AskedPrompt{QString::fromUtf8(c.asked), PromptButtons::YesNo}));
    } else {
        EXPECT_TRUE(b.prompter.asked().empty());
    }
    // A hidden main window stands for the program having ended.
    EXPECT_EQ(b.dlg->isVisible(), !c.ends);
    EXPECT_EQ(b.dlg->telemetryLogging(), c.logging)
        << "the answer alone decides; Escape stops nothing itself";
    // Without logging there may be no such file; remove then returns false and does not throw.
    std::filesystem::remove(log);
}

// The question names just what would be lost, and its wording follows the count: "2 remote clients
// are" but "1 remote client is".
INSTANTIATE_TEST_SUITE_P(
    Cases, Escape,
    ::testing::Values(
        EscapeCase{"NothingToLose", false, 0, PromptAnswer::Yes, nullptr, true},
        EscapeCase{"LogKept", true, 0, PromptAnswer::No, "Exit Pelmora? Then the telemetry log stops.",
                   false},
        EscapeCase{"ClientsDropped", false, 2, PromptAnswer::Yes,
                   "Exit Pelmora? Then 2 remote clients are disconnected.", true},
        EscapeCase{"Both", true, 1, PromptAnswer::No,
                   "Exit Pelmora? Then the telemetry log stops and 1 remote client is disconnected.", false}),
    [](const ::testing::TestParamInfo<EscapeCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace pelmora::test
