// SPDX-License-Identifier: MIT
#include "hidapi_backend.h"

#include "hidapi_device.h"
#include "hidraw_report_descriptor.h"
#include "report_descriptor.h"

#include <hidapi.h>

#include <cerrno>

namespace pelmora {

namespace {

// All zero when the descriptor is unreadable or malformed.
ReportLayout reportLayoutOf(const std::string& path)
{
    const auto descriptor = readHidrawReportDescriptor(path);
    if (!descriptor)
        return {};
    return parseReportDescriptor(*descriptor).value_or(ReportLayout{});
}

} // namespace

std::vector<HidInterfaceInfo> HidapiBackend::enumerate()
{
    // Zero for both ids matches every vendor and product. The list belongs to the caller, and the
    // unique_ptr frees it on each way out, even if push_back throws. A null list gives an empty
    // result.
    const std::unique_ptr<hid_device_info, decltype(&hid_free_enumeration)> list(hid_enumerate(0, 0),
                                                                                 &hid_free_enumeration);
    std::vector<HidInterfaceInfo> interfaces;
    for (const hid_device_info* info = list.get(); info != nullptr; info = info->next) {
        // hidapi's list holds no report lengths, so they come from the interface's report
        // descriptor. One that cannot be read still leaves the interface listed, with lengths of
        // 0.
        const ReportLayout layout = reportLayoutOf(info->path);
        interfaces.push_back({.path = info->path,
                              .vendorId = info->vendor_id,
                              .productId = info->product_id,
                              .version = info->release_number,
                              .inputReportLength = layout.inputReportLength,
                              .outputReportLength = layout.outputReportLength});
    }
    return interfaces;
}

std::unique_ptr<HidDevice> HidapiBackend::open(const std::string& path)
{
    // hidapi keeps only a text; the code the system gave is still in errno.
    errno = 0;
    hid_device* handle = hid_open_path(path.c_str());
    if (handle == nullptr) {
        // Saved before another call can change errno; it is 0 when hidapi failed without a system
        // error.
        m_openError = errno;
        return nullptr;
    }
    // The layout is read anew from the path, as enumerate() keeps none for later.
    return std::make_unique<HidapiDevice>(handle, reportLayoutOf(path));
}

} // namespace pelmora
