// SPDX-License-Identifier: MIT
#include "app/telemetry_hub.h"

#include "plot/live_plot_window.h"
#include "telemetry/telemetry_log.h"

namespace pelmora {

// Passes each analog record to the log, the history and the lock check, and publishes the check's
// text through the status callback. Log, plot and verdict handler are optional and tested before
// use; the status callback is called untested, so it must be set. Channel changes and quiet boards
// reach the same check by their own calls.
TelemetryHub::TelemetryHub(const Clock& clock, std::int64_t clockEpochUnixMs, MessageSink& messages,
                           SyncStatus syncStatus)
    : m_clock(clock), m_wallTime(clock, clockEpochUnixMs), m_messages(messages),
      m_syncStatus(std::move(syncStatus))
{
}

TelemetryHub::~TelemetryHub() = default;

bool TelemetryHub::startLog(const std::filesystem::path& path)
{
    // The new log is opened before the old one is released. A failed open stores null, so a log
    // that was running ends too.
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
    // The QPointer turns null when the window is destroyed, and the next call makes a new one;
    // `owner` counts only then.
    if (!m_plot)
        m_plot = new LivePlotWindow(m_history, m_clock, owner);
    return *m_plot;
}

void TelemetryHub::watchLock(const std::string& channelLabel)
{
    m_syncLine.watchLock(channelLabel);
    showSyncLine();
}

void TelemetryHub::channelsShown(KitChannels channels)
{
    const std::optional<std::string> stopped = m_syncLine.channelsShown(std::move(channels));
    showSyncLine();
    if (stopped && m_verdicts)
        m_verdicts(false, "Lock check at " + *stopped + " stopped: a board left the channel");
}

void TelemetryHub::boardQuiet()
{
    m_syncLine.boardQuiet();
    showSyncLine();
}

void TelemetryHub::showSyncLine()
{
    m_syncStatus(QString::fromStdString(m_syncLine.text()));
}

void TelemetryHub::recordRcvd(ChipType chip, const ADRecord& record)
{
    // Log and history get the same sample, so their times agree.
    const TelemetrySample sample = sampleOf(m_wallTime.nowUnixMs(), chip, record);
    if (m_log)
        (void)m_log->write(sample); // a failed write has been reported, and the log has stopped
    m_history.add(sample);
    if (m_plot)
        m_plot->historyChanged();
    // Only a record that completes a verdict refreshes the line; the others leave it as it is.
    if (const std::optional<std::string> verdict = m_syncLine.recordRcvd(chip, record)) {
        showSyncLine();
        if (m_verdicts)
            m_verdicts(m_syncLine.bothLocked(), *verdict);
    }
}

} // namespace pelmora
