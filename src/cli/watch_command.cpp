// SPDX-License-Identifier: MIT
#include "watch_command.h"

#include "base/clock.h"
#include "base/sinks.h"
#include "link/controller_session.h"
#include "session/session_resources.h"
#include "session/stream_sinks.h"
#include "telemetry/telemetry_log.h"
#include "telemetry/wall_time.h"

#include <cmath>
#include <vector>

namespace pelmora::cli {
namespace {

// The values in the panel's order: "<time> rx  38 C 45 C  5.00 V ...  band 4 Lock".
std::string textLine(const TelemetrySample& sample)
{
    std::string line = isoTime(sample.unixMs) + " " + boardKey(sample.chip);
    const auto readouts = analogReadouts();
    // Two spaces set off the temperatures and the readouts after them as groups; within a group
    // one space is enough.
    for (std::size_t i = 0; i < readouts.size(); ++i)
        line += (i == 0 || i == kTemperatureReadouts ? "  " : " ") +
                readouts[i].formatted(sample.values.readouts[i]);
    return line + "  band " + std::to_string(sample.values.band) + " " + lockText(sample.values);
}

// One JSON object per line, members named and ordered as the CSV columns.
std::string jsonLine(const TelemetrySample& sample)
{
    const auto& columns = telemetryColumns();
    nlohmann::ordered_json line;
    line[columns[0]] = isoTime(sample.unixMs);
    line[columns[1]] = boardKey(sample.chip);
    // Rounds to three decimals in double, so the line carries no long binary tails: 38.12549
    // becomes 38125.49, then 38125, then 38.125.
    for (std::size_t i = 0; i < sample.values.readouts.size(); ++i)
        line[columns[2 + i]] = std::round(static_cast<double>(sample.values.readouts[i]) * 1000) / 1000;
    // The column indexes follow from the layout: time, board, the readouts, then band and lock. A
    // column added in between shifts these.
    line[columns[2 + kReadoutCount]] = sample.values.band;
    line[columns[3 + kReadoutCount]] = lockText(sample.values);
    return line.dump();
}

// The log's one failure is the output's, which the tool reports for every
// command alike.
class Unsaid final : public MessageSink {
public:
    void show(const std::string&) override {}
};

} // namespace

CommandOutput watchBoards(CommandRun& run)
{
    const WatchArgs& watch = run.args.watch;
    Clock& clock = run.resources.clock();
    // The offset is the system time at the clock's zero: 1000500 on the system with the clock at
    // 500 gives 1000000. It is taken once, for the whole run.
    const WallTime wallTime(clock, WallTime::systemUnixMs() - std::llround(clock.nowMs()));
    std::vector<ChipType> boards;
    // The list is fixed before the first round, receiver first; a board that turns up later is not
    // added.
    for (const ChipType chip : {eCT_RX, eCT_TX})
        if (run.session.present(chip))
            boards.push_back(chip);
    // CSV wins when both CSV and JSON are asked for.
    const auto format = watch.csv ? csvLine : run.json ? jsonLine : textLine;
    Unsaid unsaid;
    TelemetryLog out(run.out, "standard output", unsaid,
                     watch.csv ? std::optional<std::string>(csvHeader()) : std::nullopt);
    for (int round = 1; !out.stopped(); ++round) {
        // Taken before the polls, so their time counts towards the interval: with 1000 ms and
        // polls of 150 ms, the sleep below is 850 ms. A round that overruns is followed at once by
        // the next.
        const double due = clock.nowMs() + watch.intervalMs;
        bool polled = false;
        for (const ChipType chip : boards) {
            if (!run.session.present(chip))
                continue; // lost: the poll has said so
            polled = true;
            if (const std::optional<ADRecord> record = pollOnce(run, chip))
                (void)out.writeLine(format(sampleOf(wallTime.nowUnixMs(), chip, *record)));
        }
        // Ends without a last sleep once the count is reached or no listed board is present.
        // Rounds start at 1, so a count of 0 sets no limit.
        if (!polled || round == watch.count)
            break;
        if (const double wait = due - clock.nowMs(); wait > 0)
            clock.sleepMs(wait);
    }
    return {};
}

} // namespace pelmora::cli
