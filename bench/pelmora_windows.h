// SPDX-License-Identifier: MIT
#pragma once

#include "base/sinks.h"
#include "remote/access_policy.h"
#include "ui/scripted_prompter.h"

#include <memory>
#include <optional>

namespace pelmora {
class CPelmoraDlg;
class Clock;
namespace emu {
class VirtualBackend;
}
} // namespace pelmora

namespace pelmora::bench {

// The program's main window on a virtual receiver and transmitter kept in
// memory, on the given clock, its poll ticked by hand, serving the
// remote-control port when given its settings. Any message box fails the
// run: a benchmark that shows one measures the wrong thing.
class PelmoraWindows {
public:
    // With `linkWorker`, the actions run on the link's worker, as in the program.
    explicit PelmoraWindows(Clock& clock, std::optional<remote::RemotePortSettings> remote = std::nullopt,
                            bool linkWorker = false);
    ~PelmoraWindows();

    // What the program does before its event loop runs: detection, panels
    // shown, identities read, Refresh posted.
    void start();
    void tick();
    void showLivePlot();
    // Makes the main window the active one, whichever was shown last.
    void activateMainWindow();
    [[nodiscard]] CPelmoraDlg& dialog() { return *m_dlg; }
    // For a benchmark that answers the boxes it means to open.
    [[nodiscard]] ScriptedPrompter& prompter() { return m_prompter; }
    // Throws if any message box was shown.
    void checkQuiet() const;

private:
    ScriptedPrompter m_prompter;
    NullTraceSink m_traces;
    std::unique_ptr<emu::VirtualBackend> m_backend;
    std::unique_ptr<CPelmoraDlg> m_dlg;
};

} // namespace pelmora::bench
