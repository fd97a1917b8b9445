// SPDX-License-Identifier: MIT
// The HID report-descriptor parser on any bytes a device may hand over.
#include "fuzz_input.h"
#include "hid/report_descriptor.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> descriptor(data, size);
    const auto layout = pelmora::parseReportDescriptor(descriptor);

    if (!layout)
        return 0;

    // An End Collection item declares no report: appending one to a whole
    // descriptor changes nothing. (A cut-short one it may complete.)
    std::vector<std::uint8_t> closed(descriptor.begin(), descriptor.end());
    closed.push_back(0xC0);
    pelmora::fuzz::require(pelmora::parseReportDescriptor(closed) == layout,
                           "a trailing End Collection changed the layout");
    return 0;
}
