// SPDX-License-Identifier: MIT
#pragma once

#include "base/result.h"
#include "journal/journal.h"
#include "journal_windows.h"
#include "link/controller_session.h"
#include "link/link_worker.h"
#include "panel/panel_host.h"
#include "panel/panel_sync.h"
#include "panel_route.h"
#include "profile_status.h"
#include "prompter_message_sink.h"
#include "remote/access_policy.h"
#include "status_line.h"
#include "telemetry/wall_time.h"
#include "telemetry_hub.h"
#include "ui/qt_file_chooser.h"
#include "ui/template_dialog.h"
#include "ui/theme.h"
#include "ui/window_places.h"
#include "videolib/morvane_api.h"

#include <QString>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QSettings;

namespace pelmora {

class Clock;
class KitProfileMenu;
class ProfileFiles;
class AppRemoteKit;
class RemotePort;
class HidBackend;
class LivePlotWindow;
class MonitorDlg;
class OwnerLocks;
class Prompter;
class RxCtrlDlg;
class TraceSink;
class TxCtrlDlg;
class WireLog;

// The main window: owns the device session, the two panels, the Sync link
// between them and the monitor window, runs the 200 ms poll, and looks every
// 2 s for a board that is missing.
class CPelmoraDlg : public TemplateDialog, public PanelHost {
    Q_OBJECT

public:
    struct Environment {
        HidBackend& backend;
        Clock& clock;
        Prompter& prompter;
        TraceSink& traces;
        WireLog* wireLog = nullptr;
        std::uint16_t vendorId = kDefaultControllerVendorId;
        int pollPeriodMs = 200;  // tests give a period that never elapses and tick themselves
        int lookPeriodMs = 2000; // the same for the look for a missing board
        // --engineering: the panels' hidden buttons and the monitor window on offer.
        bool engineering = false;
        // The video library's way to the transmitter's skews; null where none is known.
        VideoSkewTransport* videoSkews = nullptr;
        // --rx-serial, --tx-serial: which kit's boards to use.
        ControllerChoice choice{};
        // Every file dialog (profiles) goes through it; null: Qt's file dialogs.
        FileChooser* files = nullptr;
        // The wall-clock time at which `clock` read zero, for the telemetry's time stamps.
        std::int64_t clockEpochUnixMs = 0;
        // --telemetry: the log the records go to from the start.
        std::optional<std::filesystem::path> telemetryLog = std::nullopt;
        // Where the windows' places and the theme chosen are remembered between runs; null
        // remembers nothing.
        QSettings* settings = nullptr;
        // The theme the windows started in; the menu switches it.
        Theme theme = Theme::System;
        // The controller locks discovery takes; null: controllers are opened without them.
        OwnerLocks* ownerLocks = nullptr;
        // --remote: serve the remote-control port from the start.
        std::optional<remote::RemotePortSettings> remote = std::nullopt;
        // Told where the port listens once it does, so the locks can name it for a refused program.
        std::function<void(const std::string& address)> remoteServed = {};
        // Where the change journal goes (journalDirectory()); none: no journal is
        // kept, and the reason, if there is one, goes to the status line.
        Result<std::filesystem::path> journalDirectory = {};
        // The panels' changes and Sync go to the controllers from a thread of the
        // link's own, so the windows answer during the pauses (the program);
        // false: every command runs at once on the window's thread.
        bool linkWorker = false;
    };

    static constexpr int kAboutCommand = 16;
    static constexpr int kLaunchRx = 1075;
    static constexpr int kLaunchTx = 1076;
    static constexpr int kBoardNews = 1077; // what became of the missing boards
    // Static text that says why no board was found, shown only while none is present.
    static constexpr int kDiscoveryNote = 1078;
    // A panel the platform does not paint by then is read back all the same.
    static constexpr int kLatestStartUpRefreshMs = 500;
    // The static text that tells how the lock check after a Sync channel change went.
    static constexpr int kSyncResult = 1079;
    // The static text that tells where remote control listens and who is connected.
    static constexpr int kRemoteStatus = 1080;
    // The status line: the latest of our own failures, their list, and the line's dismissal.
    static constexpr int kStatusLine = 1081;
    static constexpr int kStatusDetails = 1082;
    static constexpr int kStatusDismiss = 1083;
    static constexpr int kStatusIcon = 1084; // a warning or a note

    explicit CPelmoraDlg(const Environment& env, QWidget* parent = nullptr);
    ~CPelmoraDlg() override;

    // Detects the controllers, creates the panels, reads the boards'
    // identities and starts the poll. Runs once, before the window shows.
    void onInitDialog();
    int exec() override;

    // One poll tick. The next is due a period after this one began, as a
    // window timer fires; after a tick that ran longer, it comes at once.
    void onTimer();
    // One look for the boards that are missing; each one found is started as
    // at start-up. Runs every 2 s while a board is missing.
    void lookForBoards();

    // Shows the monitor window, which then follows the receiver's records.
    // Offered with --engineering only.
    void showMonitor();
    [[nodiscard]] bool pollRunning() const { return m_pollTimer.isActive(); }
    // On the session clock; -1 while the poll is not armed.
    [[nodiscard]] int msToNextTick() const;
    [[nodiscard]] bool lookingForBoards() const { return m_lookTimer.isActive(); }

    // The telemetry log of every analog record; problems reach the user as
    // messages. Starting again switches to the new file.
    bool startTelemetryLog(const std::filesystem::path& path);
    void stopTelemetryLog();
    [[nodiscard]] bool telemetryLogging() const { return m_telemetry.logging(); }
    // The live plot of both boards' records, made on first use.
    LivePlotWindow& livePlot();
    void showLivePlot();
    // Switches every window to the theme and remembers it for the next runs.
    void chooseTheme(Theme theme);
    [[nodiscard]] Theme theme() const { return m_theme; }

    // The controller commands, for the panels and whoever else drives the kit.
    [[nodiscard]] ControllerSession& session() override { return m_session; }
    BoardPanel* panel(ChipType chip) override;
    PanelSync& panelSync() override { return m_panelSync; }
    void syncedChannelChosen(const Channel& channel) override;
    void channelShown(ChipType chip) override;
    // The remote-control port; null unless --remote asked for it and it listens.
    [[nodiscard]] RemotePort* remotePort() { return m_remotePort.get(); }
    [[nodiscard]] AppRemoteKit* remoteKit() { return m_remoteKit.get(); }
    // Where the telemetry log, the remote port and profile files report.
    [[nodiscard]] StatusLine& statusLine() { return m_statusLine; }

    QString m_strVersion;
    RxCtrlDlg* m_pRxCtrlDlg = nullptr;
    TxCtrlDlg* m_pTxCtrlDlg = nullptr;
    MonitorDlg* m_pMonitorDlg = nullptr;

protected:
    void onCommand(int id) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void InitSession();
    // Arms the poll for a period after `lastTickMs`, or at once when that has passed.
    void armPoll(double lastTickMs);
    // Shows the board's panel and reads its identity; its Refresh follows.
    void startBoard(ChipType chip);
    // Posts the panels their Refresh once they have been painted.
    void refreshWhenPainted(const QList<QWidget*>& panels);
    // Arms the next look while a board is missing, and tells which.
    void lookWhileMissing();
    void setBoardNews(ChipType chip, const QString& text);
    // A present board that gives no records is named, with the time of its
    // last one, in place of its news until it answers again.
    void boardQuiet(ChipType chip, bool quiet);
    void showBoardNews();
    [[nodiscard]] PanelRoute& route(ChipType chip) { return chip == eCT_RX ? *m_rxRoute : *m_txRoute; }
    void offerEngineeringControls();
    [[nodiscard]] std::string discoveryFindingsText() const;
    void showDiscoveryNote();
    // The window's height with the lines shown below the board news; with
    // `statusRoom`, as tall as with the status line shown.
    void layOutNotes(bool statusRoom = false);
    void showStatus(const StatusMessage* latest);
    void startRemotePort();
    void showRemoteStatus();
    void installProfileMenus();
    void showAbout();
    // Whether Escape may end the program: asked only when it would stop the
    // telemetry log or drop remote clients.
    [[nodiscard]] bool escapeMayExit();
    void chooseTelemetryLog();
    void addThemeMenu(QMenu& menu);
    // The main window and the panels, whose places are remembered.
    [[nodiscard]] std::array<PlacedWindow, 3> placedWindows();

    Environment m_env;
    Theme m_theme;
    MorvaneAPI m_videoApi;
    PrompterMessageSink m_messages;
    // Remote commands' failures go to their client, not into a box.
    RoutedMessageSink m_routedMessages;
    StatusLine m_statusLine;
    ProfileStatus m_profileStatus;
    WallTime m_wallTime;
    std::optional<Journal> m_journal;               // made before the session, which tells it every change
    std::optional<JournalWindows> m_journalWindows; // with the panels
    ControllerSession m_session;
    std::optional<LinkWorker> m_linkWorker; // with env.linkWorker; it delivers in the window's thread
    TelemetryHub m_telemetry;               // the routes hand it records: made before them, gone after them
    std::unique_ptr<PanelRoute> m_rxRoute;
    std::unique_ptr<PanelRoute> m_txRoute;
    PanelSync m_panelSync{*this};
    QTimer m_pollTimer;
    double m_nextTickMs = 0; // when the armed poll is due, on the session clock
    QTimer m_lookTimer;
    QString m_boardNews[2]; // receiver, transmitter
    QString m_quietNews[2]; // empty while the board answers
    // Polls wait while a Refresh waits for its panels' first paint.
    int m_refreshesWaiting = 0;
    QtFileChooser m_qtFiles;
    std::unique_ptr<ProfileFiles> m_profiles;
    std::unique_ptr<KitProfileMenu> m_kitProfileMenu;
    std::unique_ptr<AppRemoteKit> m_remoteKit;
    std::unique_ptr<RemotePort> m_remotePort;
};

} // namespace pelmora
