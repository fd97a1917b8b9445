// SPDX-License-Identifier: MIT
#include "ui/dialog_units.h"
#include "ui/screen_fit.h"
#include "ui/window_layout.h"
#include "ui/zoom_steps.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// Names a case by its `name`, spelt as a test name may be.
struct ReadableName {
    // Test names may hold letters, digits and underscores, so "1366 x 768" becomes "1366_x_768".
    // Names within one suite must still differ after this, as GoogleTest rejects duplicates. The
    // template serves each case struct here that has a `name`.
    template <class Info> std::string operator()(const Info& info) const
    {
        std::string id;
        // The cast in the loop matters because isalnum is undefined for a negative char, which a
        // non-ASCII letter can be.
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

// Scroll bar thickness handed to fitClientSize. It is fixed here so that the expected sizes don't
// depend on a style.
constexpr int kBar = 15;

// A bar needed in one direction takes room in the other. At 1358 x 700 the height is cut, so the
// width grows to 1024 + 15 = 1039 for the vertical bar. At 900 x 710 the horizontal bar would need
// 700 + 15 = 715, more than the room, so the height stops at 710.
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
// The panel's 1024 x 781 client area plus the margins in kFrame: 1024 + 4 + 4 = 1032 and 781 + 30
// + 4 = 815.
const QSize kPanel{1032, 815};

// Panels share what the main window leaves and are cut to their cell, but not enlarged beyond
// their own size. On the wide screen (2560 - 227) / 2 = 1166 holds a full 1032, and the second
// starts at 227 + 1166 = 1393. On the laptop (1366 - 227) / 2 = 569 is the width. Under the top
// bar, panels start at 40 + 185 = 225. Places are relative to the area's origin, which may be
// negative: -1366 + 227 = -1139.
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

    // The main window joins the list so that overlap with it is tested too. Starting j at i + 1
    // compares each pair once and no window with itself.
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
    // The main window's 227 x 185 is larger than this screen, so it is cut to the screen's size.
    EXPECT_EQ(tiling.main, QRect(0, 0, 200, 100));
    // Even with no room left, the board keeps its entry in the result. Its rectangle is left open
    // here.
    ASSERT_EQ(tiling.panels.size(), 1U);
}

// ---- The panels' first-start zoom and places (screens faked whole in window_zoom_test).

struct FirstStartCase {
    const char* name;
    QRect available;
    // Each panel is its size in dialog units and its remembered zoom, where {} means that none is
    // remembered.
    std::vector<FirstStartPanel> panels;
    int zoom;
    std::vector<QRect> expected;
};

const QSize kPanelUnits{683, 481};
// Left, top, right and bottom, so a frame adds 8 to the width and 34 to the height.
const QMargins kFrame{4, 30, 4, 4};

// At 90 % a framed panel is 930 x 737. On full HD two of them take 1860 of the 1920 pixels, while
// at 100 % they would need 2064. On the laptop the last panel ends in the corner: 1366 - 930 = 436
// and 768 - 737 = 31. In the last case even the smallest fitting zoom is too large, so both are
// cut to 800 - 227 = 573 by 600 and share one place.
const std::vector<FirstStartCase> kFirstStarts = {
    {"full HD: side by side below the main window at 90 %",
     {0, 0, 1920, 1080},
     {{kPanelUnits, {}}, {kPanelUnits, {}}},
     90,
     {{0, 185, 930, 737}, {960, 185, 930, 737}}},
    {"laptop: cascaded right of the main window at 90 %, the last one ending in the corner",
     {0, 0, 1366, 768},
     {{kPanelUnits, {}}, {kPanelUnits, {}}},
     90,
     {{227, 0, 930, 737}, {436, 31, 930, 737}}},
    {"laptop, one board: at 90 % right of the main window",
     {0, 0, 1366, 768},
     {{kPanelUnits, {}}},
     90,
     {{227, 0, 930, 737}}},
    {"a remembered zoom stays; the other panel, cascaded in front, shows whole at 100 %",
     {0, 0, 2560, 1440},
     {{kPanelUnits, 150}, {kPanelUnits, {}}},
     100,
     {{227, 0, 1544, 1206}, {1016, 234, 1032, 815}}},
    {"scale 2: the smallest fitting zoom, cascaded where the front panel shows most",
     {0, 0, 800, 600},
     {{kPanelUnits, {}}, {kPanelUnits, {}}},
     kSmallestFittingZoom,
     {{227, 0, 573, 600}, {227, 0, 573, 600}}},
};

class FirstStart : public ::testing::TestWithParam<FirstStartCase> {};

TEST_P(FirstStart, ZoomsThePanelsAsLargeAsTheyShowWholeUpToActualSize)
{
    const FirstStartCase& c = GetParam();
    const FirstStartLayout layout = firstStartLayout(c.available, kMain, c.panels, kFrame);
    // This zoom is the one for panels without a remembered zoom; a panel remembered at 150 keeps
    // it while the layout reports 100.
    EXPECT_EQ(layout.zoom, c.zoom);
    EXPECT_EQ(layout.tiling.main, QRect(c.available.topLeft(), kMain));
    EXPECT_EQ(layout.tiling.panels, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstStart, ::testing::ValuesIn(kFirstStarts), ReadableName());

// ---- Zoom steps.

TEST(ZoomSteps, StepFromAnyZoomToTheNextStepAndStopAtTheEnds)
{
    // A zoom between steps goes to its neighbours, 73 to 75 or 67. At the ends the value stays,
    // and 30, below the lowest step, comes up to 50 in both directions.
    const struct {
        int zoom, in, out;
    } cases[] = {{100, 110, 90}, {73, 75, 67}, {50, 67, 50}, {200, 200, 175}, {30, 50, 50}};
    for (const auto& c : cases) {
        EXPECT_EQ(zoomedIn(c.zoom), c.in) << c.zoom;
        EXPECT_EQ(zoomedOut(c.zoom), c.out) << c.zoom;
    }
}

TEST(ZoomSteps, FitToARoomTakesTheLargestZoomThatFitsWithinTheSteps)
{
    const QSize panel = dialogUnitsToPixels(kPanelUnits);
    // A room of exactly the panel's size counts as fitting.
    EXPECT_EQ(zoomToFit(kPanelUnits, panel), 100);
    EXPECT_EQ(zoomToFit(kPanelUnits, dialogUnitsToPixels(kPanelUnits, 150)), 150);
    EXPECT_EQ(zoomToFit(kPanelUnits, panel * 4), kLargestZoom);
    // The result need not be a step. At 54 % the width of 1024 becomes about 553 and fits in 561,
    // while 55 % would need about 563.
    EXPECT_EQ(zoomToFit(kPanelUnits, QSize(561, 700)), 54);
    EXPECT_EQ(zoomToFit(kPanelUnits, QSize(100, 100)), kSmallestZoom);
    // Unlike zoomToFit, this stays on a step: the height of 734 would allow about 93 %, but 90 is
    // returned. The room is a 1366 x 768 screen less the frame's 8 and 34.
    EXPECT_EQ(fittingZoom(kPanelUnits, QSize(1358, 734)), 90);
    EXPECT_EQ(fittingZoom(kPanelUnits, QSize(792, 566)), kSmallestFittingZoom);
}

// ---- Remembered places, restored only onto a screen that still exists.

struct RestoreCase {
    const char* name;
    SavedPlace saved;
    // Empty when no place is restored.
    std::optional<QRect> expected;
};

const ScreenArea kScreens[] = {
    {"HDMI-1", {0, 0, 1920, 1080}},
    {"DP-2", {1920, 0, 1366, 768}},
};

// The screen is found by name, so a place saved on VGA-1 is dropped although its rectangle would
// lie on HDMI-1. A frame past an edge is moved before it is cut: 1920 - 800 = 1120 and 1080 - 600
// = 480 keep the size. On the shrunken screen 800 is taller than 768, so the height is cut and the
// top moves to 0.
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
