// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// The report descriptor the kernel keeps for a hidraw node ("/dev/hidrawN"),
// read from sysfs so the device need not be opened. Nullopt for any other
// path or when sysfs cannot be read.
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
readHidrawReportDescriptor(const std::string& devicePath, const std::filesystem::path& sysfsRoot = "/sys");

} // namespace pelmora
