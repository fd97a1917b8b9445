// SPDX-License-Identifier: MIT
#include "ui/window_layout.h"

#include "ui/dialog_units.h"
#include "ui/zoom_steps.h"

#include <algorithm>

namespace pelmora {
namespace {

// Works out where windows go, as plain rectangles, without touching a window. tileWindows() tries
// each arrangement of the panels in equal slots beside the main window, and cascadeWindows()
// overlaps them on one side of it. firstStartLayout() runs the first and then the second over the
// fitting zooms until every panel gets its full size. For places saved earlier, restoredFrame()
// finds the screen by name and movedInto() pulls the frame inside it.
struct Arrangement {
    bool belowMain; // else to the right of the main window
    bool stacked;   // else side by side
};

// The order settles ties: tileWindows() replaces its best only for a strictly larger area, so side
// by side on the right wins among equals.
constexpr Arrangement kArrangements[] = {
    {false, false},
    {true, false},
    {false, true},
    {true, true},
};

// What is left of the available area right of the main window, or below it.
QRect besideMain(const QRect& available, const QRect& main, bool belowMain)
{
    // QRect's bottom() and right() are the last pixels inside, hence the + 1: a main window 400
    // high at top 0 has bottom 399, and the region below starts at 400. If the main window fills
    // the area, the region is empty.
    QRect region = available;
    if (belowMain)
        region.setTop(main.bottom() + 1);
    else
        region.setLeft(main.right() + 1);
    return region;
}

std::vector<QRect> arrangePanels(const QRect& region, std::span<const QSize> panelFrames, bool stacked)
{
    // Must not be 0, as the slot size is divided by it; tileWindows() returns early without
    // panels.
    const int count = static_cast<int>(panelFrames.size());
    // Whole-number division leaves the remainder unused: three panels in a width of 1000 get slots
    // of 333 at offsets 0, 333 and 666.
    const QSize slot = (stacked ? QSize(region.width(), region.height() / count)
                                : QSize(region.width() / count, region.height()))
                           .expandedTo(QSize(0, 0));
    std::vector<QRect> panels;
    for (int i = 0; i < count; ++i) {
        const QPoint corner =
            region.topLeft() + (stacked ? QPoint(0, i * slot.height()) : QPoint(i * slot.width(), 0));
        // A panel smaller than its slot keeps its own size; a larger one is cut to the slot, which
        // is what keeps panels from overlapping.
        panels.emplace_back(corner, panelFrames[static_cast<std::size_t>(i)].boundedTo(slot));
    }
    return panels;
}

long long smallestArea(const std::vector<QRect>& panels)
{
    // -1 means no panel seen yet, as 0 is a real area for a panel without room.
    long long smallest = -1;
    for (const QRect& panel : panels) {
        const long long area = static_cast<long long>(panel.width()) * panel.height();
        smallest = smallest < 0 ? area : std::min(smallest, area);
    }
    return smallest;
}

// Each panel as large as the region allows, the first at its top left and
// each next one a step further towards its bottom right, the last ending at
// the region's far corner: every panel's title bar stays in sight and the
// last one in front shows whole.
std::vector<QRect> cascadePanels(const QRect& region, std::span<const QSize> panelFrames)
{
    // Widest width and tallest height, perhaps from different panels, so that no panel crosses the
    // region's far edges at the last step.
    QSize largest(0, 0);
    for (const QSize& frame : panelFrames)
        largest = largest.expandedTo(frame.boundedTo(region.size()));
    const int steps = static_cast<int>(panelFrames.size()) - 1;
    // With a region of 1000 x 800, a largest size of 600 x 500 and three panels, the step is (200,
    // 150); the last panel starts at (400, 300) and ends at the far corner. A single panel has no
    // step, which also avoids dividing by 0.
    const QPoint step = steps > 0 ? QPoint((region.width() - largest.width()) / steps,
                                           (region.height() - largest.height()) / steps)
                                  : QPoint();
    std::vector<QRect> panels;
    for (int i = 0; i <= steps; ++i)
        panels.emplace_back(region.topLeft() + i * step,
                            panelFrames[static_cast<std::size_t>(i)].boundedTo(region.size()));
    return panels;
}

// The panels cascaded right of the main window or below it, whichever shows
// the most of the largest panel.
Tiling cascadeWindows(const QRect& available, const QSize& mainFrame, std::span<const QSize> panelFrames)
{
    Tiling tiling{QRect(available.topLeft(), mainFrame.boundedTo(available.size())), {}};
    long long best = -1;
    for (const bool belowMain : {false, true}) {
        std::vector<QRect> panels = cascadePanels(besideMain(available, tiling.main, belowMain), panelFrames);
        long long largest = 0;
        for (const QRect& panel : panels)
            largest = std::max(largest, static_cast<long long>(panel.width()) * panel.height());
        // Strictly larger, so the right side, tried first, wins a tie.
        if (largest > best) {
            best = largest;
            tiling.panels = std::move(panels);
        }
    }
    return tiling;
}

} // namespace

Tiling tileWindows(const QRect& available, const QSize& mainFrame, std::span<const QSize> panelFrames)
{
    Tiling tiling{QRect(available.topLeft(), mainFrame.boundedTo(available.size())), {}};
    if (panelFrames.empty())
        return tiling;
    // Below any real area, so the first arrangement is taken even if its panels get no room. The
    // result thus has one rectangle per panel, which callers index by.
    long long best = -1;
    for (const Arrangement& arrangement : kArrangements) {
        const QRect region = besideMain(available, tiling.main, arrangement.belowMain);
        std::vector<QRect> panels = arrangePanels(region, panelFrames, arrangement.stacked);
        const long long area = smallestArea(panels);
        if (area > best) {
            best = area;
            tiling.panels = std::move(panels);
        }
    }
    return tiling;
}

std::optional<QRect> restoredFrame(const SavedPlace& saved, std::span<const ScreenArea> screens)
{
    const auto screen = std::find_if(screens.begin(), screens.end(),
                                     [&saved](const ScreenArea& s) { return s.name == saved.screen; });
    // An empty or null rectangle counts as nothing saved.
    if (screen == screens.end() || !saved.frame.isValid())
        return std::nullopt;
    return movedInto(saved.frame, screen->available);
}

QRect movedInto(const QRect& frame, const QRect& area)
{
    // Shrinking comes first: std::clamp needs its upper bound no lower than its lower one. In an
    // area 1920 wide from 0, a frame 600 wide at left 1800 moves to 1320.
    QRect moved(frame.topLeft(), frame.size().boundedTo(area.size()));
    moved.moveLeft(std::clamp(moved.left(), area.left(), area.right() + 1 - moved.width()));
    moved.moveTop(std::clamp(moved.top(), area.top(), area.bottom() + 1 - moved.height()));
    return moved;
}

FirstStartLayout firstStartLayout(const QRect& available, const QSize& mainFrame,
                                  std::span<const FirstStartPanel> panels, const QMargins& frame)
{
    const auto framesAt = [&](int zoom) {
        std::vector<QSize> frames;
        // A panel with a remembered zoom keeps it at each zoom tried; only the others shrink.
        for (const FirstStartPanel& panel : panels)
            frames.push_back(dialogUnitsToPixels(panel.units, panel.zoom.value_or(zoom)).grownBy(frame));
        return frames;
    };
    const auto whole = [](const Tiling& tiling, const std::vector<QSize>& frames) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // The layouts only ever cut a size down, so a differing size means a panel that would
            // scroll.
            if (tiling.panels[i].size() != frames[i])
                return false;
        }
        return true;
    };
    const std::vector<int> zooms = fittingZooms();
    // The arrangement is the outer loop, so tiling at a small zoom beats cascading at a larger
    // one. Without panels the first zoom is returned at once.
    for (const auto arrange : {tileWindows, cascadeWindows}) {
        for (const int zoom : zooms) {
            const std::vector<QSize> frames = framesAt(zoom);
            Tiling tiling = arrange(available, mainFrame, frames);
            if (whole(tiling, frames))
                return {zoom, std::move(tiling)};
        }
    }
    return {kSmallestFittingZoom, cascadeWindows(available, mainFrame, framesAt(kSmallestFittingZoom))};
}

} // namespace pelmora
