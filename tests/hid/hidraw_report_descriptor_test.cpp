// SPDX-License-Identifier: MIT
#include "hid/hidraw_report_descriptor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace pelmora {
namespace {

// Builds a small sysfs tree in the temporary directory and reads a report descriptor back through
// it. Each test gets a tree named after itself, holding one node, hidraw3, and TearDown removes
// it. The tests pass m_sysfs as the root, so no real device is needed.
class HidrawReportDescriptor : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_sysfs = std::filesystem::path(::testing::TempDir()) / "pelmora_sysfs" / test->name();
        const auto device = m_sysfs / "class/hidraw/hidraw3/device";
        std::filesystem::create_directories(device);
        std::ofstream(device / "report_descriptor", std::ios::binary)
            .write(reinterpret_cast<const char*>(kDescriptor.data()), kDescriptor.size());
    }
    void TearDown() override { std::filesystem::remove_all(m_sysfs); }

    static constexpr std::array<std::uint8_t, 4> kDescriptor{0x75, 0x08, 0x81, 0x00};
    std::filesystem::path m_sysfs;
};

TEST_F(HidrawReportDescriptor, ReadsTheNodesDescriptor)
{
    EXPECT_EQ(readHidrawReportDescriptor("/dev/hidraw3", m_sysfs),
              std::vector<std::uint8_t>(kDescriptor.begin(), kDescriptor.end()));
}

TEST_F(HidrawReportDescriptor, NothingForOtherPaths)
{
    // The first has no entry in the tree, the second is no hidraw node, and the third names the
    // existing node but lacks its /dev/ directory.
    for (const char* path : {"/dev/hidraw4", "/dev/usb/hiddev0", "hidraw3"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(readHidrawReportDescriptor(path, m_sysfs), std::nullopt);
    }
}

} // namespace
} // namespace pelmora
