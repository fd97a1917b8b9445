// SPDX-License-Identifier: MIT
#include "pelmora_dlg.h"

#include "about_dlg.h"
#include "app_remote_kit.h"
#include "base/clock.h"
#include "journal/journal_text.h"
#include "kit_profile_menu.h"
#include "panel/monitor_dlg.h"
#include "panel/panel_menu.h"
#include "panel/profile_files.h"
#include "plot/live_plot_window.h"
#include "remote_port.h"
#include "res/resource_paths.h"
#include "rx/rx_ctrl_dlg.h"
#include "rx/rx_panel_template.h"
#include "session/version.h"
#include "tx/tx_ctrl_dlg.h"
#include "tx/tx_panel_template.h"
#include "ui/first_paint.h"
#include "ui/icon_view.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QStyle>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pelmora {

namespace {

// The window grows by the note's height while the note is shown.
constexpr int kWidth = 146;
constexpr int kHeight = 114; // with two lines below the board news for the Sync lock check
constexpr int kNoteHeight = 96;
constexpr int kRemoteHeight = 28; // the remote-control lines, while the port is served
constexpr int kStatusHeight = 30; // the status line and its buttons, while it shows a message

// The status line's controls, below whatever lines end at `top`.
std::array<ControlSpec, 4> statusControls(int top)
{
    using K = ControlKind;
    return {{
        {CPelmoraDlg::kStatusIcon, K::Custom, "", 7, top, 9, 9, ControlFlag::Hidden},
        {CPelmoraDlg::kStatusLine, K::StaticText, "", 19, top, kWidth - 26, 10,
         ControlFlag::Hidden | ControlFlag::EndEllipsis, 0, "Latest message"},
        {CPelmoraDlg::kStatusDetails, K::PushButton, "Details...", 35, top + 12, 50, 14, ControlFlag::Hidden},
        {CPelmoraDlg::kStatusDismiss, K::PushButton, "Dismiss", 89, top + 12, 50, 14, ControlFlag::Hidden},
    }};
}

DialogTemplate mainTemplate()
{
    using K = ControlKind;
    DialogTemplate main{
        102,
        "Morvane Controls",
        kWidth,
        kHeight,
        true,
        true,
        true,
        {
            {TemplateDialog::kCommandOk, K::DefaultPushButton, "Exit", 89, 7, 50, 16},
            {CPelmoraDlg::kLaunchRx, K::PushButton, "Launch Rx Controls", 25, 38, 93, 14},
            {CPelmoraDlg::kLaunchTx, K::PushButton, "Launch Tx Controls", 26, 57, 93, 14},
            {CPelmoraDlg::kBoardNews, K::StaticText, "", 7, 74, 132, 17},
            {CPelmoraDlg::kSyncResult, K::StaticText, "", 7, 93, 132, 19, ControlFlag::AlignCenter},
            {CPelmoraDlg::kRemoteStatus, K::StaticText, "", 7, kHeight - 2, kWidth - 14, kRemoteHeight,
             ControlFlag::Hidden},
            {CPelmoraDlg::kDiscoveryNote, K::StaticText, "", 7, kHeight, kWidth - 14, kNoteHeight - 7,
             ControlFlag::Hidden},
        }};
    for (const ControlSpec& status : statusControls(kHeight))
        main.controls.push_back(status);
    main.name = QStringLiteral("main");
    return main;
}

QWidget* createStatusIcon(const ControlSpec& entry, QWidget* parent)
{
    return entry.id == CPelmoraDlg::kStatusIcon ? new IconView(QIcon(), parent) : nullptr;
}

// Whole milliseconds from `nowMs` to `dueMs`, rounded up so a timer never fires
// before it is due; 0 once that has passed.
int msUntil(double nowMs, double dueMs)
{
    return std::max(0, static_cast<int>(std::ceil(dueMs - nowMs)));
}

// The journal of the changes the windows send; a panel's unless a scope says otherwise.
std::optional<Journal> makeJournal(const CPelmoraDlg::Environment& env, const WallTime& time,
                                   MessageSink& messages, const ControllerSession& session)
{
    if (!env.journalDirectory.value)
        return std::nullopt;
    return std::optional<Journal>(
        std::in_place, JournalStore(*env.journalDirectory.value), time, messages,
        // The serial number read when the board was started.
        [&session](ChipType chip) { return session.serialText(chip); }, ChangeSource::Panel);
}

std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

} // namespace

CPelmoraDlg::CPelmoraDlg(const Environment& env, QWidget* parent)
    : TemplateDialog(mainTemplate(), parent, createStatusIcon), m_env(env), m_theme(env.theme),
      m_videoApi(env.videoSkews), m_messages(env.prompter, this), m_routedMessages(m_messages),
      m_statusLine(env.clock, env.clockEpochUnixMs,
                   [this](const StatusMessage* latest) { showStatus(latest); }),
      m_profileStatus(m_statusLine), m_wallTime(env.clock, env.clockEpochUnixMs),
      m_journal(makeJournal(env, m_wallTime, m_statusLine, m_session)),
      m_session(env.backend,
                LinkContext{env.clock, m_routedMessages, env.traces, env.wireLog, env.ownerLocks,
                            m_journal ? &*m_journal : nullptr},
                env.vendorId),
      m_telemetry(env.clock, env.clockEpochUnixMs, m_statusLine, [this](const QString& text) {
          if (auto* line = control<QLabel>(kSyncResult); line->text() != text)
              line->setText(text);
      })
{
    if (env.linkWorker) {
        // Called from the worker's thread: what it hands back is delivered in ours.
        m_linkWorker.emplace([this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_linkWorker)
                        m_linkWorker->deliver();
                },
                Qt::QueuedConnection);
        });
        m_session.setWorker(&*m_linkWorker);
        // A panel whose change is still on its way says so over it.
        m_session.setInFlightHandler([this](ChipType chip, bool inFlight) {
            BoardPanel* board = panel(chip);
            if (board == nullptr)
                return;
            if (inFlight)
                board->setCursor(Qt::BusyCursor);
            else
                board->unsetCursor();
        });
    }
    m_session.setChoice(env.choice);
    rememberZoomIn(env.settings);
    control<QLabel>(kDiscoveryNote)->setAccessibleDescription(QStringLiteral("Why no board was found"));
    // The label's name follows the text; the description says what it is.
    control<QLabel>(kSyncResult)->setAccessibleDescription(QStringLiteral("Sync lock check"));
    control<QLabel>(kRemoteStatus)->setAccessibleDescription(QStringLiteral("Remote control"));
    setWindowIcon(QIcon(QString::fromLatin1(res::kApplicationIcon)));
    // The About box, where the platform offers no system-menu entry of ours.
    auto* about = new QShortcut(QKeySequence::HelpContents, this);
    connect(about, &QShortcut::activated, this, &CPelmoraDlg::showAbout);
    control<QLabel>(kBoardNews)->setAccessibleDescription(QStringLiteral("Controllers"));
    // Single-shot: each tick or look arms the next when it ends, so a slow one
    // delays the next instead of letting them come in a bunch. The poll is
    // timed from when its last tick began, so it keeps its period.
    m_pollTimer.setSingleShot(true);
    m_pollTimer.setTimerType(Qt::PreciseTimer); // 200 ms, not up to 5 % more
    connect(&m_pollTimer, &QTimer::timeout, this, &CPelmoraDlg::onTimer);
    m_lookTimer.setSingleShot(true);
    m_lookTimer.setInterval(env.lookPeriodMs);
    connect(&m_lookTimer, &QTimer::timeout, this, &CPelmoraDlg::lookForBoards);
}

CPelmoraDlg::~CPelmoraDlg()
{
    m_remotePort.reset(); // its clients' commands go before the kit and the session
    // The transaction in flight ends (a chip never keeps half a commit) and
    // its change is journalled; nothing after it is sent. Then the session
    // lets go of the worker, whose transactions used its sinks until now.
    m_linkWorker.reset();
    m_session.setWorker(nullptr);
    m_session.setClient(eCT_RX, nullptr);
    m_session.setClient(eCT_TX, nullptr);
}

void CPelmoraDlg::InitSession()
{
    m_session.DetectControllers();
    m_pRxCtrlDlg = new RxCtrlDlg(m_env.prompter, m_env.traces, this);
    m_pRxCtrlDlg->m_pMainDlg = this;
    m_pTxCtrlDlg = new TxCtrlDlg(m_videoApi, m_env.prompter, m_env.traces, this);
    m_pTxCtrlDlg->m_pMainDlg = this;
    m_pMonitorDlg = new MonitorDlg(this);
    m_rxRoute = std::make_unique<PanelRoute>(*m_pRxCtrlDlg, m_env.clock);
    m_txRoute = std::make_unique<PanelRoute>(*m_pTxCtrlDlg, m_env.clock);
    for (const ChipType chip : {eCT_RX, eCT_TX}) {
        route(chip).setRecordObserver(&m_telemetry);
        if (m_journal)
            route(chip).setReadBackObserver(
                [this, chip](std::optional<SendImage> rows, std::optional<std::uint8_t> autoBand) {
                    m_journalWindows->readBack(chip, rows, autoBand);
                });
        route(chip).setQuietHandler([this, chip](bool quiet) { boardQuiet(chip, quiet); });
    }
    m_session.setClient(eCT_RX, m_rxRoute.get());
    m_session.setClient(eCT_TX, m_txRoute.get());
    if (m_env.engineering)
        offerEngineeringControls();
    installProfileMenus();
    if (m_journal) // its entry below the profiles'
        m_journalWindows.emplace(*m_journal, std::array<BoardPanel*, 2>{m_pRxCtrlDlg, m_pTxCtrlDlg},
                                 [this](const JournalEntry& entry) {
                                     m_telemetry.changeSent({entry.unixMs, entry.chip,
                                                             std::string(sourceName(entry.source)),
                                                             changeText(entry)});
                                 });
}

void CPelmoraDlg::installProfileMenus()
{
    m_profiles = std::make_unique<ProfileFiles>(m_env.files ? *m_env.files : m_qtFiles, m_profileStatus);
    installPanelMenu(*m_pRxCtrlDlg, *m_profiles);
    installPanelMenu(*m_pTxCtrlDlg, *m_profiles);
    m_kitProfileMenu = std::make_unique<KitProfileMenu>(*m_pRxCtrlDlg, *m_pTxCtrlDlg, *m_profiles, this);
}

// The buttons the panels' dialogs define hidden and disabled, and the
// receiver's records for the monitor window.
void CPelmoraDlg::offerEngineeringControls()
{
    const std::pair<BoardPanel*, int> buttons[] = {
        {m_pRxCtrlDlg, rx_id::kAgc},
        {m_pRxCtrlDlg, rx_id::kStatistics},
        {m_pTxCtrlDlg, tx_id::kAdvancedVideo},
        {m_pTxCtrlDlg, tx_id::kStatistics},
    };
    for (const auto& [panel, id] : buttons) {
        auto* button = panel->control<QPushButton>(id);
        button->setEnabled(true);
        button->show();
    }
    m_rxRoute->setMonitor(m_pMonitorDlg);
}

void CPelmoraDlg::showMonitor()
{
    m_pMonitorDlg->show();
    m_pMonitorDlg->raise();
    m_pMonitorDlg->activateWindow();
}

void CPelmoraDlg::onInitDialog()
{
    InitSession();
    // The window's full height decides where the panels go, with room for the
    // status line: a message that comes later never grows the window over them.
    control<QLabel>(kRemoteStatus)->setVisible(m_env.remote.has_value());
    layOutNotes(true);
    const std::array<PlacedWindow, 3> windows = placedWindows();
    placeWindows(m_env.settings, windows[0], std::span(windows).subspan(1));
    layOutNotes();
    m_strVersion = QString::fromLatin1(kPelmoraVersion);
    QList<QWidget*> started;
    for (const ChipType chip : {eCT_RX, eCT_TX}) {
        if (m_session.present(chip)) {
            startBoard(chip);
            started.append(panel(chip));
        }
    }
    if (!started.isEmpty()) {
        prepareFirstPaint(started);
        refreshWhenPainted(started);
        // Where the platform has exposed the panels already, they are painted now.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Armed first, so boards are looked for while the message below is open.
    lookWhileMissing();
    startRemotePort();
    if (m_env.telemetryLog)
        (void)startTelemetryLog(*m_env.telemetryLog); // a file that cannot be opened has been reported
    if (!m_env.journalDirectory.error.empty())
        m_statusLine.show(m_env.journalDirectory.error);
    if (m_session.present(eCT_RX) || m_session.present(eCT_TX)) {
        armPoll(m_env.clock.nowMs());
        // A kit chosen by serial number that is not there is worth a word
        // even when the other board is.
        const std::vector<std::string> unmet = unmetChoices(m_session.discoveryReport(), m_env.choice);
        if (!unmet.empty())
            m_messages.show(joinedLines(unmet));
    } else {
        // "Permission denied" must not look like "nothing connected".
        m_messages.show("Neither Rx nor Tx Devices Detected\n\n" + discoveryFindingsText());
    }
}

void CPelmoraDlg::startBoard(ChipType chip)
{
    BoardPanel* board = panel(chip);
    board->boardAttached();
    route(chip).boardAttached();
    if (m_journalWindows)
        m_journalWindows->boardStarted(chip);
    board->show();
    m_session.ReadSerialNumber(chip);
    m_session.ReadFirmwareVersion(chip);
    board->SetSoftwareVersion(m_strVersion);
}

// The read-back holds the GUI thread for its pauses, so the panels are
// painted first and never stand on screen empty meanwhile. It still comes
// before any poll, as when it was posted at once.
void CPelmoraDlg::refreshWhenPainted(const QList<QWidget*>& panels)
{
    ++m_refreshesWaiting;
    whenFirstPainted(this, panels, kLatestStartUpRefreshMs, [this, panels] {
        for (QWidget* board : panels)
            static_cast<BoardPanel*>(board)->postCommand(panel_id::kRefreshCommand);
        QMetaObject::invokeMethod(
            this, [this] { --m_refreshesWaiting; }, Qt::QueuedConnection);
    });
}

std::string CPelmoraDlg::discoveryFindingsText() const
{
    return joinedLines(discoveryFindings(m_session.discoveryReport(), m_env.choice, m_env.vendorId));
}

// While no board is present the main window says what discovery saw.
void CPelmoraDlg::showDiscoveryNote()
{
    const bool none = !m_session.present(eCT_RX) && !m_session.present(eCT_TX);
    auto* note = control<QLabel>(kDiscoveryNote);
    const QString text = none ? QString::fromStdString(discoveryFindingsText()) : QString();
    if (note->text() != text)
        note->setText(text);
    if (note->isHidden() == none) {
        note->setVisible(none);
        layOutNotes();
    }
}

void CPelmoraDlg::layOutNotes(bool statusRoom)
{
    const int remote = control<QLabel>(kRemoteStatus)->isHidden() ? 0 : kRemoteHeight;
    const int note = control<QLabel>(kDiscoveryNote)->isHidden() ? 0 : kNoteHeight;
    setControlRect(kDiscoveryNote, QRect(7, kHeight + remote, kWidth - 14, kNoteHeight - 7));
    const int statusTop = kHeight + remote + note;
    for (const ControlSpec& status : statusControls(statusTop))
        setControlRect(status.id, status.rect());
    const int status = statusRoom || !control<QLabel>(kStatusLine)->isHidden() ? kStatusHeight : 0;
    setContentSize(QSize(kWidth, statusTop + status));
}

// Shown with its icon and buttons while it has a message; the window grows by them.
void CPelmoraDlg::showStatus(const StatusMessage* latest)
{
    auto* line = control<QLabel>(kStatusLine);
    const QString text = latest ? latest->text : QString();
    if (line->text() != text)
        line->setText(text);
    if (latest) {
        auto* icon = control<IconView>(kStatusIcon);
        const bool warning = latest->warning;
        icon->setIcon(
            style()->standardIcon(warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation));
        icon->setAccessibleName(warning ? QStringLiteral("Warning") : QStringLiteral("Note"));
    }
    const bool shown = latest != nullptr;
    if (line->isHidden() == shown) {
        for (const int id : {kStatusIcon, kStatusLine, kStatusDetails, kStatusDismiss})
            widget(id)->setVisible(shown);
        layOutNotes();
    }
}

// Served from the start, before any message box: a script can reach the kit
// while the user reads one.
void CPelmoraDlg::startRemotePort()
{
    if (!m_env.remote)
        return;
    m_remoteKit =
        std::make_unique<AppRemoteKit>(m_session, m_routedMessages, *this, m_telemetry, m_env.clock);
    m_remotePort = std::make_unique<RemotePort>(*m_remoteKit, remote::EngineInfo{kPelmoraVersion},
                                                *m_env.remote, m_statusLine);
    connect(m_remotePort.get(), &RemotePort::clientsChanged, this, &CPelmoraDlg::showRemoteStatus);
    if (const QString problem = m_remotePort->listen(); !problem.isEmpty()) {
        m_remotePort.reset();
        control<QLabel>(kRemoteStatus)->setText(QStringLiteral("Remote control off"));
        m_statusLine.show("Remote control: " + problem.toStdString());
        return;
    }
    if (m_env.remoteServed)
        m_env.remoteServed(m_remotePort->address().toStdString());
    showRemoteStatus();
}

void CPelmoraDlg::showRemoteStatus()
{
    const QStringList clients = m_remotePort->clients();
    QString text = QStringLiteral("Remote control on %1\n").arg(m_remotePort->address());
    if (clients.isEmpty())
        text += QStringLiteral("no clients");
    else if (clients.size() == 1)
        text += QStringLiteral("1 client: %1").arg(clients.front());
    else
        text += QStringLiteral("%1 clients: %2").arg(clients.size()).arg(clients.join(QStringLiteral(", ")));
    control<QLabel>(kRemoteStatus)->setText(text);
}

int CPelmoraDlg::exec()
{
    onInitDialog();
    return TemplateDialog::exec();
}

void CPelmoraDlg::onTimer()
{
    m_pollTimer.stop(); // a tick called by hand runs alone too
    const double startMs = m_env.clock.nowMs();
    if (m_refreshesWaiting == 0) {
        m_session.onTimer();
        if (m_session.present(eCT_RX))
            m_rxRoute->checkRecordAge();
        if (m_session.present(eCT_TX))
            m_txRoute->checkRecordAge();
    }
    armPoll(startMs);
    lookWhileMissing();
}

void CPelmoraDlg::armPoll(double lastTickMs)
{
    m_nextTickMs = lastTickMs + m_env.pollPeriodMs;
    m_pollTimer.start(msUntil(m_env.clock.nowMs(), m_nextTickMs));
}

int CPelmoraDlg::msToNextTick() const
{
    return m_pollTimer.isActive() ? msUntil(m_env.clock.nowMs(), m_nextTickMs) : -1;
}

void CPelmoraDlg::lookForBoards()
{
    m_lookTimer.stop();
    for (const ChipType chip : m_session.findMissingControllers()) {
        setBoardNews(chip, QStringLiteral("%1 Controller Attached").arg(chip == eCT_RX ? "Rx" : "Tx"));
        startBoard(chip);
        panel(chip)->postCommand(panel_id::kRefreshCommand);
        if (!m_pollTimer.isActive())
            armPoll(m_env.clock.nowMs());
    }
    lookWhileMissing();
}

void CPelmoraDlg::lookWhileMissing()
{
    for (const ChipType chip : {eCT_RX, eCT_TX})
        if (!m_session.present(chip))
            setBoardNews(chip,
                         QStringLiteral("Looking for the %1 Controller").arg(chip == eCT_RX ? "Rx" : "Tx"));
    if ((!m_session.present(eCT_RX) || !m_session.present(eCT_TX)) && !m_lookTimer.isActive())
        m_lookTimer.start();
    showDiscoveryNote();
}

void CPelmoraDlg::setBoardNews(ChipType chip, const QString& text)
{
    m_boardNews[chip == eCT_RX ? 0 : 1] = text;
    showBoardNews();
}

void CPelmoraDlg::boardQuiet(ChipType chip, bool quiet)
{
    QString& news = m_quietNews[chip == eCT_RX ? 0 : 1];
    news.clear();
    if (quiet) {
        const QString board = chip == eCT_RX ? QStringLiteral("Rx") : QStringLiteral("Tx");
        const QTime last = panel(chip)->lastRecordAt();
        news = last.isNull()
                   ? QStringLiteral("%1: no answer yet").arg(board)
                   : QStringLiteral("%1: no answer since %2").arg(board, last.toString(u"HH:mm:ss"));
        m_telemetry.boardQuiet();
    }
    showBoardNews();
}

// A board that is not present is being looked for: its news says so.
void CPelmoraDlg::showBoardNews()
{
    QStringList lines;
    for (const ChipType chip : {eCT_RX, eCT_TX}) {
        const int i = chip == eCT_RX ? 0 : 1;
        const QString& line =
            m_quietNews[i].isEmpty() || !m_session.present(chip) ? m_boardNews[i] : m_quietNews[i];
        if (!line.isEmpty())
            lines << line;
    }
    auto* news = control<QLabel>(kBoardNews);
    const QString joined = lines.join(QLatin1Char('\n'));
    if (news->text() != joined)
        news->setText(joined);
}

void CPelmoraDlg::onCommand(int id)
{
    switch (id) {
    case kLaunchRx:
    case kLaunchTx: {
        const ChipType chip = id == kLaunchRx ? eCT_RX : eCT_TX;
        if (!m_session.present(chip))
            lookForBoards(); // a board just plugged in need not wait for the next look
        if (m_session.present(chip)) {
            BoardPanel* board = panel(chip);
            board->showNormal();
            board->raise();
            board->activateWindow();
        }
        break;
    }
    case kAboutCommand:
        showAbout();
        break;
    case kStatusDetails:
        m_statusLine.showDetails(this);
        break;
    case kStatusDismiss:
        m_statusLine.dismiss();
        break;
    default:
        TemplateDialog::onCommand(id); // "Exit" is the OK button: it ends the window
        break;
    }
}

void CPelmoraDlg::done(int result)
{
    if (m_env.settings)
        rememberPlaces(*m_env.settings, placedWindows());
    TemplateDialog::done(result);
}

// Escape ends the program, as Exit does; a stray key must not stop a log or
// drop clients unasked.
void CPelmoraDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel) && !escapeMayExit())
        return;
    TemplateDialog::keyPressEvent(event);
}

bool CPelmoraDlg::escapeMayExit()
{
    QStringList losses;
    if (telemetryLogging())
        losses << QStringLiteral("the telemetry log stops");
    if (const qsizetype clients = m_remotePort ? m_remotePort->clients().size() : 0)
        losses << (clients == 1 ? QStringLiteral("1 remote client is disconnected")
                                : QStringLiteral("%1 remote clients are disconnected").arg(clients));
    if (losses.isEmpty())
        return true;
    const QString text = QStringLiteral("Exit Pelmora? Then %1.").arg(losses.join(QStringLiteral(" and ")));
    return m_env.prompter.ask(this, text, PromptButtons::YesNo) == PromptAnswer::Yes;
}

std::array<PlacedWindow, 3> CPelmoraDlg::placedWindows()
{
    return {
        {{this, true}, {m_pRxCtrlDlg, m_session.present(eCT_RX)}, {m_pTxCtrlDlg, m_session.present(eCT_TX)}}};
}

void CPelmoraDlg::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("&About Pelmora..."), this, &CPelmoraDlg::showAbout);
    if (m_env.engineering)
        menu.addAction(QStringLiteral("&Monitor"), this, &CPelmoraDlg::showMonitor);
    m_kitProfileMenu->addTo(menu, m_session.present(eCT_RX) && m_session.present(eCT_TX));
    menu.addAction(QStringLiteral("&Live Plot"), this, &CPelmoraDlg::showLivePlot);
    if (telemetryLogging())
        menu.addAction(QStringLiteral("Stop &Telemetry Log"), this, &CPelmoraDlg::stopTelemetryLog);
    else
        menu.addAction(QStringLiteral("Start &Telemetry Log..."), this, &CPelmoraDlg::chooseTelemetryLog);
    addThemeMenu(menu);
    addZoomActions(menu);
    menu.exec(event->globalPos());
}

void CPelmoraDlg::addThemeMenu(QMenu& menu)
{
    static constexpr std::pair<Theme, const char*> kEntries[] = {
        {Theme::System, "&System"}, {Theme::Light, "&Light"}, {Theme::Dark, "&Dark"}};
    QMenu* themes = menu.addMenu(QStringLiteral("T&heme"));
    auto* group = new QActionGroup(themes); // shown as one choice
    for (const auto& [theme, text] : kEntries) {
        QAction* entry =
            themes->addAction(QString::fromLatin1(text), this, [this, theme] { chooseTheme(theme); });
        entry->setCheckable(true);
        entry->setChecked(theme == m_theme);
        group->addAction(entry);
    }
}

void CPelmoraDlg::chooseTheme(Theme theme)
{
    m_theme = theme;
    applyTheme(theme);
    if (m_env.settings)
        rememberTheme(*m_env.settings, theme);
}

bool CPelmoraDlg::startTelemetryLog(const std::filesystem::path& path)
{
    return m_telemetry.startLog(path);
}

void CPelmoraDlg::stopTelemetryLog()
{
    m_telemetry.stopLog();
}

// Lines are added to a file that exists, so choosing one overwrites nothing.
void CPelmoraDlg::chooseTelemetryLog()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Start Telemetry Log"), QStringLiteral("pelmora-telemetry.csv"),
        QStringLiteral("CSV files (*.csv);;All files (*)"), nullptr, QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty())
        (void)startTelemetryLog(path.toStdString()); // a file that cannot be opened has been reported
}

LivePlotWindow& CPelmoraDlg::livePlot()
{
    return m_telemetry.plot(this);
}

void CPelmoraDlg::showLivePlot()
{
    LivePlotWindow& plot = livePlot();
    plot.show();
    plot.raise();
    plot.activateWindow();
}

void CPelmoraDlg::syncedChannelChosen(const Channel& channel)
{
    m_telemetry.watchLock(channel.label);
}

// Before both panels exist, and for a board that is not there, nothing is compared.
void CPelmoraDlg::channelShown(ChipType)
{
    if (!m_pRxCtrlDlg || !m_pTxCtrlDlg)
        return;
    const auto shown = [this](ChipType chip) {
        return m_session.present(chip) ? panel(chip)->channelName() : std::nullopt;
    };
    m_telemetry.channelsShown(
        {m_pRxCtrlDlg->syncChecked() && m_pTxCtrlDlg->syncChecked(), shown(eCT_RX), shown(eCT_TX)});
}

void CPelmoraDlg::showAbout()
{
    CAboutDlg about(QStringLiteral("Pelmora Version %1").arg(m_strVersion),
                    QString::fromLatin1(m_session.serialText(eCT_RX)),
                    QString::fromLatin1(m_session.serialText(eCT_TX)), this);
    about.exec();
}

BoardPanel* CPelmoraDlg::panel(ChipType chip)
{
    return chip == eCT_RX ? static_cast<BoardPanel*>(m_pRxCtrlDlg) : m_pTxCtrlDlg;
}

} // namespace pelmora
