#include "pelmora_dlg.h"

#include "about_dlg.h"
#include "res/resource_paths.h"
#include "rx/rx_ctrl_dlg.h"
#include "rx/rx_panel_template.h"
#include "tx/tx_ctrl_dlg.h"
#include "tx/tx_panel_template.h"
#include "panel/monitor_dlg.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTimerEvent>

namespace pelmora {

namespace {

constexpr int kLaunchRx = 1075;
constexpr int kLaunchTx = 1076;

DialogTemplate mainTemplate()
{
    using K = ControlKind;
    return {102,
            "Morvane Controls",
            146,
            93,
            true,
            true,
            true,
            {
                {TemplateDialog::kCommandOk, K::DefaultPushButton, "Exit", 89, 7, 50, 16},
                {kLaunchRx, K::PushButton, "Launch Rx Controls", 25, 38, 93, 14},
                {kLaunchTx, K::PushButton, "Launch Tx Controls", 26, 57, 93, 14},
            }};
}

} // namespace

CPelmoraDlg::CPelmoraDlg(const Environment& env, QWidget* parent)
    : TemplateDialog(mainTemplate(), parent), m_env(env), m_videoApi(env.videoSkews),
      m_messages(env.prompter, this),
      m_session(env.backend, LinkContext{env.clock, m_messages, env.traces, env.wireLog}, env.vendorId)
{
    setWindowIcon(QIcon(QString::fromLatin1(res::kApplicationIcon)));
    // The About box, where the platform offers no system-menu entry of ours.
    auto* about = new QShortcut(QKeySequence::HelpContents, this);
    connect(about, &QShortcut::activated, this, &CPelmoraDlg::showAbout);
}

CPelmoraDlg::~CPelmoraDlg()
{
    m_session.setListener(eCT_RX, nullptr);
    m_session.setListener(eCT_TX, nullptr);
}

void CPelmoraDlg::InitSession()
{
    m_session.DetectControllers();
    m_pRxCtrlDlg = new RxCtrlDlg(m_env.prompter, m_env.traces, this);
    m_pRxCtrlDlg->m_pMainDlg = this;
    m_pTxCtrlDlg = new TxCtrlDlg(m_videoApi, m_env.prompter, m_env.traces, this);
    m_pTxCtrlDlg->m_pMainDlg = this;
    m_pMonitorDlg = new MonitorDlg(this);
    m_rxRoute = std::make_unique<PanelRoute>(*m_pRxCtrlDlg);
    m_txRoute = std::make_unique<PanelRoute>(*m_pTxCtrlDlg);
    m_session.setListener(eCT_RX, m_rxRoute.get());
    m_session.setListener(eCT_TX, m_txRoute.get());
    if (m_env.engineering)
        offerEngineeringControls();
}

// The buttons the panels' dialogs define hidden and disabled, and the
// receiver's records for the monitor window.
void CPelmoraDlg::offerEngineeringControls()
{
    const std::pair<BoardPanel*, int> buttons[] = {
        {m_pRxCtrlDlg, RxCtrlDlg::kAgc},
        {m_pRxCtrlDlg, kRxPanelTraits.ids.statistics},
        {m_pTxCtrlDlg, TxCtrlDlg::kAdvancedVideo},
        {m_pTxCtrlDlg, kTxPanelTraits.ids.statistics},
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

void CPelmoraDlg::OnInitDialog()
{
    InitSession();
    m_strVersion = QStringLiteral("1.92.0.0");
    const std::pair<ChipType, BoardPanel*> boards[] = {{eCT_RX, m_pRxCtrlDlg}, {eCT_TX, m_pTxCtrlDlg}};
    for (const auto& [chip, panel] : boards) {
        if (!m_session.present(chip))
            continue;
        panel->show();
        ReadSerialNumber(chip);
        ReadFirmwareVersion(chip);
        panel->SetSoftwareVersion(m_strVersion);
        panel->postCommand(panel_id::kRefreshCommand);
    }
    if (m_session.present(eCT_RX) || m_session.present(eCT_TX)) {
        m_timer.start(m_env.pollPeriodMs, this);
    } else {
        m_messages.show("Neither Rx nor Tx Devices Detected");
    }
}

int CPelmoraDlg::exec()
{
    OnInitDialog();
    return TemplateDialog::exec();
}

void CPelmoraDlg::OnTimer()
{
    m_session.OnTimer();
}

void CPelmoraDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        OnTimer();
    else
        TemplateDialog::timerEvent(event);
}

void CPelmoraDlg::onCommand(int id)
{
    switch (id) {
    case kLaunchRx:
    case kLaunchTx: {
        const ChipType chip = id == kLaunchRx ? eCT_RX : eCT_TX;
        BoardPanel* panel = chip == eCT_RX ? static_cast<BoardPanel*>(m_pRxCtrlDlg) : m_pTxCtrlDlg;
        if (m_session.present(chip)) {
            panel->showNormal();
            panel->raise();
            panel->activateWindow();
        }
        break;
    }
    case kAboutCommand:
        showAbout();
        break;
    default:
        TemplateDialog::onCommand(id); // "Exit" is the OK button: it ends the window
        break;
    }
}

void CPelmoraDlg::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("&About Pelmora..."), this, &CPelmoraDlg::showAbout);
    if (m_env.engineering)
        menu.addAction(QStringLiteral("&Monitor"), this, &CPelmoraDlg::showMonitor);
    menu.exec(event->globalPos());
}

void CPelmoraDlg::showAbout()
{
    CAboutDlg about(QStringLiteral("Pelmora Version %1").arg(m_strVersion),
                    QString::fromLatin1(m_session.serialText(eCT_RX)),
                    QString::fromLatin1(m_session.serialText(eCT_TX)), this);
    about.exec();
}

// The commands keep their names and forward to the session.
bool CPelmoraDlg::ReadRows(ChipType chip)
{
    return m_session.ReadRows(chip);
}
void CPelmoraDlg::SendRows(ChipType chip, const SendImage& rows)
{
    m_session.SendRows(chip, rows);
}
void CPelmoraDlg::SaveToNVRAM(ChipType chip)
{
    m_session.SaveToNVRAM(chip);
}
void CPelmoraDlg::ReloadRows(ChipType chip)
{
    m_session.ReloadRows(chip);
}
bool CPelmoraDlg::ReadDirty(ChipType chip)
{
    return m_session.ReadDirty(chip);
}
std::optional<std::uint16_t> CPelmoraDlg::getAutoSynthBand(ChipType chip)
{
    return m_session.readAutoSynthBand(chip);
}
void CPelmoraDlg::setAutoSynthBand(ChipType chip, std::uint8_t value)
{
    m_session.setAutoSynthBand(chip, value);
}
std::uint16_t CPelmoraDlg::getResetCount(ChipType chip)
{
    return m_session.getResetCount(chip);
}
BoardPanel* CPelmoraDlg::panel(ChipType chip)
{
    return chip == eCT_RX ? static_cast<BoardPanel*>(m_pRxCtrlDlg) : m_pTxCtrlDlg;
}
void CPelmoraDlg::ReadSerialNumber(ChipType chip)
{
    m_session.ReadSerialNumber(chip);
}
void CPelmoraDlg::ReadFirmwareVersion(ChipType chip)
{
    m_session.ReadFirmwareVersion(chip);
}

} // namespace pelmora
