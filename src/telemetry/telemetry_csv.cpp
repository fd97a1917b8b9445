// SPDX-License-Identifier: MIT
#include "telemetry/telemetry_csv.h"

#include "base/text_format.h"
#include "telemetry/wall_time.h"

#include <cctype>

namespace pelmora {
namespace {

// Turns analog records into samples and samples into CSV text. The header is built from the
// readout table and the lines from the sample's values, so both must keep the same order: time,
// board, readouts, band, lock.
std::string lowered(std::string_view text)
{
    std::string out;
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold,
    // hence the cast to unsigned char.
    for (const char c : text)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::string> makeColumns()
{
    std::vector<std::string> columns{"time", "board"};
    for (const AnalogReadout& readout : analogReadouts())
        columns.push_back(lowered(readout.group) + "_" + lowered(readout.label) + "_" +
                          lowered(readout.unit));
    columns.emplace_back("band");
    columns.emplace_back("lock");
    return columns;
}

} // namespace

TelemetrySample sampleOf(std::int64_t unixMs, ChipType chip, const ADRecord& record)
{
    return {unixMs, chip, analogValuesOf(record)};
}

const char* boardKey(ChipType chip)
{
    return chip == eCT_RX ? "rx" : "tx";
}

const char* lockText(const AnalogValues& values)
{
    return values.lock ? synthLampName(*values.lock) : "none";
}

const std::vector<std::string>& telemetryColumns()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> columns = makeColumns();
    return columns;
}

std::string csvHeader()
{
    std::string line;
    // The comma goes before each column but the first, where line is still empty.
    for (const std::string& column : telemetryColumns())
        line += (line.empty() ? "" : ",") + column;
    return line;
}

std::string csvLine(const TelemetrySample& sample)
{
    std::string line = isoTime(sample.unixMs) + "," + boardKey(sample.chip);
    // Each value brings its own leading comma, so 1.5 is added as ",1.500".
    for (const double value : sample.values.readouts)
        line += strprintf(",%.3f", static_cast<double>(value));
    line += strprintf(",%d,%s", sample.values.band, lockText(sample.values));
    return line;
}

} // namespace pelmora
