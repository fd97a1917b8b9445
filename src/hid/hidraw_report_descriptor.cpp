// SPDX-License-Identifier: MIT
#include "hidraw_report_descriptor.h"

#include <fstream>
#include <iterator>

namespace pelmora {

// Maps a device path to its sysfs entry by file name alone: /dev/hidraw3 is read from
// class/hidraw/hidraw3/device/report_descriptor under sysfsRoot. Only names starting with hidraw
// directly in /dev get that far.
std::optional<std::vector<std::uint8_t>> readHidrawReportDescriptor(const std::string& devicePath,
                                                                    const std::filesystem::path& sysfsRoot)
{
    const std::filesystem::path node(devicePath);
    if (node.parent_path() != "/dev" || !node.filename().string().starts_with("hidraw"))
        return std::nullopt;
    std::ifstream file(sysfsRoot / "class/hidraw" / node.filename() / "device/report_descriptor",
                       std::ios::binary);
    if (!file)
        return std::nullopt;
    // A file that opens but yields no bytes gives an empty vector, not nullopt.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace pelmora
