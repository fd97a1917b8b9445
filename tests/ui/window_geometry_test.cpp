// SPDX-License-Identifier: MIT
#include "ui/screen_fit.h"
#include "ui/window_layout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// Names a case by its `name`, spelt as a test name may be.
struct ReadableName {
    template <class Info> std::string operator()(const Info& info) const
    {
        std::string id;
        for (const char c : std::string(info.param.name))
            id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return id;
    }
};

// ---- A window's client size in the room a screen leaves it.

struct FitCase {
    const char* name;
    QSize content;
    QSize room;
    QSize expected;
};

constexpr int kBar = 15;

const FitCase kFits[] = {
    {"panel on a full HD screen", {1024, 781}, {1912, 1016}, {1024, 781}},
    {"exactly the room", {1024, 781}, {1024, 781}, {1024, 781}},
    {"panel on a 1366 x 768 laptop", {1024, 781}, {1358, 700}, {1024 + kBar, 700}},
    {"too wide only", {1024, 500}, {900, 700}, {900, 500 + kBar}},
    {"panel at scale 2 on 1600 x 1200", {1024, 781}, {792, 566}, {792, 566}},
    {"the width's bar clips the height", {1024, 700}, {900, 710}, {900, 710}},
    {"main window anywhere", {219, 151}, {792, 566}, {219, 151}},
};

class FitClientSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitClientSize, KeepsTheContentSizeOrScrollsInTheRoom)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(fitClientSize(c.content, c.room, kBar), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitClientSize, ::testing::ValuesIn(kFits), ReadableName());

// ---- First-start places of the main window and the panels.

struct TileCase {
    const char* name;
    QRect available;
    std::vector<QSize> panels;
    std::vector<QRect> expected;
};

const QSize kMain{227, 185};
const QSize kPanel{1032, 815};

const std::vector<TileCase> kTilings = {
    {"wide screen: side by side at full size",
     {0, 0, 2560, 1440},
     {kPanel, kPanel},
     {{227, 0, 1032, 815}, {1393, 0, 1032, 815}}},
    {"laptop: side by side right of the main window",
     {0, 0, 1366, 768},
     {kPanel, kPanel},
     {{227, 0, 569, 768}, {796, 0, 569, 768}}},
    {"full HD under a top bar: side by side below the main window",
     {0, 40, 1920, 1040},
     {kPanel, kPanel},
     {{0, 225, 960, 815}, {960, 225, 960, 815}}},
    {"scale 2: stacked right of the main window",
     {0, 0, 800, 600},
     {kPanel, kPanel},
     {{227, 0, 573, 300}, {227, 300, 573, 300}}},
    {"one board on a laptop", {0, 0, 1366, 768}, {kPanel}, {{227, 0, 1032, 768}}},
    {"second screen to the left", {-1366, 0, 1366, 768}, {kPanel}, {{-1139, 0, 1032, 768}}},
    {"no board", {0, 0, 1366, 768}, {}, {}},
};

class TileWindows : public ::testing::TestWithParam<TileCase> {};

TEST_P(TileWindows, PlacesEveryWindowInsideTheAreaAndNoneOverAnother)
{
    const TileCase& c = GetParam();
    const Tiling tiling = tileWindows(c.available, kMain, c.panels);
    EXPECT_EQ(tiling.main, QRect(c.available.topLeft(), kMain));
    EXPECT_EQ(tiling.panels, c.expected);

    std::vector<QRect> all{tiling.main};
    all.insert(all.end(), tiling.panels.begin(), tiling.panels.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(c.available.contains(all[i])) << i;
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(all[i].intersects(all[j])) << i << " and " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TileWindows, ::testing::ValuesIn(kTilings), ReadableName());

TEST(TileWindowsOnATinyScreen, KeepsTheMainWindowInsideIt)
{
    const QSize panels[] = {kPanel};
    const Tiling tiling = tileWindows({0, 0, 200, 100}, kMain, panels);
    EXPECT_EQ(tiling.main, QRect(0, 0, 200, 100));
    ASSERT_EQ(tiling.panels.size(), 1U);
}

// ---- Remembered places, restored only onto a screen that still exists.

struct RestoreCase {
    const char* name;
    SavedPlace saved;
    std::optional<QRect> expected;
};

const ScreenArea kScreens[] = {
    {"HDMI-1", {0, 0, 1920, 1080}},
    {"DP-2", {1920, 0, 1366, 768}},
};

const RestoreCase kRestores[] = {
    {"where it was", {"HDMI-1", {100, 100, 800, 600}}, QRect(100, 100, 800, 600)},
    {"on the second screen", {"DP-2", {2000, 50, 1032, 700}}, QRect(2000, 50, 1032, 700)},
    {"its screen is gone", {"VGA-1", {100, 100, 800, 600}}, std::nullopt},
    {"its screen shrank", {"DP-2", {2000, 100, 1200, 800}}, QRect(2000, 0, 1200, 768)},
    {"partly past the edge", {"HDMI-1", {1500, 900, 800, 600}}, QRect(1120, 480, 800, 600)},
    {"no rectangle", {"HDMI-1", {}}, std::nullopt},
};

class RestoredFrame : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoredFrame, ComesBackOnlyOntoAScreenThatExists)
{
    const RestoreCase& c = GetParam();
    EXPECT_EQ(restoredFrame(c.saved, kScreens), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoredFrame, ::testing::ValuesIn(kRestores), ReadableName());

} // namespace
} // namespace pelmora
