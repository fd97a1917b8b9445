// SPDX-License-Identifier: MIT
#pragma once

#include "hid_backend.h"
#include "hidapi_library.h"

namespace pelmora {

// Real controllers through hidapi. Report lengths come from each interface's
// report descriptor (Linux: read from sysfs); lengths that cannot be learned
// are 0, and a device with an output length of 0 cannot be written to.
class HidapiBackend final : public HidBackend {
public:
    [[nodiscard]] std::vector<HidInterfaceInfo> enumerate() override;
    [[nodiscard]] std::unique_ptr<HidDevice> open(const std::string& path) override;
    [[nodiscard]] int openError() const override { return m_openError; }
    // The device node (Linux: /dev/hidrawN) is what every program opens.
    [[nodiscard]] std::string lockName(const std::string& path) const override { return path; }

private:
    HidapiLibrary m_library;
    int m_openError = 0;
};

} // namespace pelmora
