// SPDX-License-Identifier: MIT
#include "ui/window_layout.h"

#include <algorithm>

namespace pelmora {
namespace {

struct Arrangement {
    bool belowMain; // else to the right of the main window
    bool stacked;   // else side by side
};

constexpr Arrangement kArrangements[] = {
    {false, false},
    {true, false},
    {false, true},
    {true, true},
};

std::vector<QRect> arrangePanels(const QRect& region, std::span<const QSize> panelFrames, bool stacked)
{
    const int count = static_cast<int>(panelFrames.size());
    const QSize slot = (stacked ? QSize(region.width(), region.height() / count)
                                : QSize(region.width() / count, region.height()))
                           .expandedTo(QSize(0, 0));
    std::vector<QRect> panels;
    for (int i = 0; i < count; ++i) {
        const QPoint corner =
            region.topLeft() + (stacked ? QPoint(0, i * slot.height()) : QPoint(i * slot.width(), 0));
        panels.emplace_back(corner, panelFrames[static_cast<std::size_t>(i)].boundedTo(slot));
    }
    return panels;
}

long long smallestArea(const std::vector<QRect>& panels)
{
    long long smallest = -1;
    for (const QRect& panel : panels) {
        const long long area = static_cast<long long>(panel.width()) * panel.height();
        smallest = smallest < 0 ? area : std::min(smallest, area);
    }
    return smallest;
}

} // namespace

Tiling tileWindows(const QRect& available, const QSize& mainFrame, std::span<const QSize> panelFrames)
{
    Tiling tiling{QRect(available.topLeft(), mainFrame.boundedTo(available.size())), {}};
    if (panelFrames.empty())
        return tiling;
    long long best = -1;
    for (const Arrangement& arrangement : kArrangements) {
        QRect region = available;
        if (arrangement.belowMain)
            region.setTop(tiling.main.bottom() + 1);
        else
            region.setLeft(tiling.main.right() + 1);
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
    if (screen == screens.end() || !saved.frame.isValid())
        return std::nullopt;
    const QRect& area = screen->available;
    QRect frame(saved.frame.topLeft(), saved.frame.size().boundedTo(area.size()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
    return frame;
}

} // namespace pelmora
