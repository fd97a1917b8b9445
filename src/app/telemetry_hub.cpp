// SPDX-License-Identifier: MIT
#include "app/telemetry_hub.h"

#include "plot/live_plot_window.h"
#include "telemetry/telemetry_log.h"

namespace pelmora {

TelemetryHub::TelemetryHub(const Clock& clock, std::int64_t clockEpochUnixMs, MessageSink& messages,
                           SyncStatus syncStatus)
    : m_clock(clock), m_wallTime(clock, clockEpochUnixMs), m_messages(messages),
      m_syncStatus(std::move(syncStatus))
{
}

TelemetryHub::~TelemetryHub() = default;

bool TelemetryHub::startLog(const std::filesystem::path& path)
{
    m_log = TelemetryLog::openFile(path, m_messages);
    return m_log != nullptr;
}

void TelemetryHub::stopLog()
{
    m_log.reset();
}

bool TelemetryHub::logging() const
{
    return m_log && !m_log->stopped();
}

LivePlotWindow& TelemetryHub::plot(QWidget* owner)
{
    if (!m_plot)
        m_plot = new LivePlotWindow(m_history, m_clock, owner);
    return *m_plot;
}

void TelemetryHub::watchLock(const std::string& channelLabel)
{
    m_lockWatch.start(channelLabel);
    m_syncStatus(
        QStringLiteral("Checking Rx and Tx lock at %1...").arg(QString::fromStdString(channelLabel)));
}

void TelemetryHub::recordRcvd(ChipType chip, const ADRecord& record)
{
    const TelemetrySample sample = sampleOf(m_wallTime.nowUnixMs(), chip, record);
    if (m_log)
        (void)m_log->write(sample); // a failed write has been reported, and the log has stopped
    m_history.add(sample);
    if (m_plot)
        m_plot->historyChanged();
    if (const std::optional<std::string> verdict = m_lockWatch.recordRcvd(chip, record)) {
        m_syncStatus(QString::fromStdString(*verdict));
        if (m_verdicts)
            m_verdicts(m_lockWatch.bothLocked(), *verdict);
    }
}

} // namespace pelmora
