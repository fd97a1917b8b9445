// SPDX-License-Identifier: MIT
#pragma once

#include "app/panel_route.h"
#include "telemetry/analog_history.h"
#include "telemetry/sync_line.h"
#include "telemetry/wall_time.h"

#include <QPointer>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

class QWidget;

namespace pelmora {

class Clock;
class LivePlotWindow;
class MessageSink;
class TelemetryLog;

// Where the poll's analog records go besides the panels: the telemetry log,
// the history the live plot draws, and the lock check after a Sync channel
// change. It sends nothing: all of it runs on the records the poll reads.
class TelemetryHub final : public RecordObserver {
public:
    // The main window's line about Sync, each time it may have changed.
    using SyncStatus = std::function<void(const QString&)>;

    TelemetryHub(const Clock& clock, std::int64_t clockEpochUnixMs, MessageSink& messages,
                 SyncStatus syncStatus);
    ~TelemetryHub() override;

    // Problems go to the message sink; false when the file cannot be opened.
    bool startLog(const std::filesystem::path& path);
    void stopLog();
    // A log that is running and has not failed.
    [[nodiscard]] bool logging() const;

    // The live plot, made on first use as a window of its own over `owner`.
    LivePlotWindow& plot(QWidget* owner);

    // The lock check on the channel of this label ("60.48 GHz"); a running one is dropped.
    void watchLock(const std::string& channelLabel);
    // The boards' channels or the Sync boxes may have changed; a check or
    // verdict on a channel a board has left goes.
    void channelsShown(KitChannels channels);
    // A board gives no records: the verdict goes.
    void boardQuiet();
    // Gets each verdict too: whether both boards locked, and the sentence;
    // and a check that a board's channel change stopped, as not locked.
    void setVerdictHandler(std::function<void(bool locked, const std::string& text)> handler)
    {
        m_verdicts = std::move(handler);
    }

    void recordRcvd(ChipType chip, const ADRecord& record) override;
    // A change sent to a chip, for the live plot to mark.
    void changeSent(AnalogHistory::SentChange change) { m_history.add(std::move(change)); }

private:
    void showSyncLine();

    const Clock& m_clock;
    WallTime m_wallTime;
    MessageSink& m_messages;
    SyncStatus m_syncStatus;
    std::function<void(bool, const std::string&)> m_verdicts;
    std::unique_ptr<TelemetryLog> m_log;
    AnalogHistory m_history;
    SyncLine m_syncLine;
    QPointer<LivePlotWindow> m_plot;
};

} // namespace pelmora
