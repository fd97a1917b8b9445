// SPDX-License-Identifier: MIT
#include "video/advanced_video_template.h"

namespace pelmora {

namespace {

// Each standard is a column: trackbar, edit, then the lock boxes between
// the rows they tie.
constexpr std::size_t kSignalsPerStandard = 6;
constexpr int kLabelX = 14;
constexpr int kColumnX[] = {60, 254};
constexpr int kTrackbarWidth = 120;
// Edits start 3 units after the trackbar's right end (120), and lock boxes 4 after the edit's (123
// + 30 = 153).
constexpr int kEditX = 123; // from the column's left
constexpr int kEditWidth = 30;
constexpr int kLockX = 157;
constexpr int kFirstRowY = 36;
constexpr int kRowPitch = 38;
constexpr int kTrackbarHeight = 20;

// Both columns share the same rows. Index 8 is row 2, so its y is 36 + 38 * 2 = 112.
int rowY(std::size_t index)
{
    return kFirstRowY + kRowPitch * static_cast<int>(index % kSignalsPerStandard);
}

// Indices 0 to 5 give the left column and 6 to 11 the right; a thirteenth skew would read past
// kColumnX.
int columnX(std::size_t index)
{
    return kColumnX[index / kSignalsPerStandard];
}

QString skewName(std::size_t index)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(kSkewControls[index].standard),
                                       QString::fromLatin1(kSkewControls[index].signal));
}

} // namespace

DialogTemplate advancedVideoTemplate()
{
    using K = ControlKind;
    DialogTemplate dialog{148, "Advanced Video Settings", 511, 270, false, true, true, {}};
    dialog.name = QStringLiteral("video-skews");
    auto& c = dialog.controls;
    c.push_back({video_id::kExit, K::PushButton, "Exit", 454, 7, 50, 14});
    // Save and Cancel start disabled because there is nothing to keep or undo before the first
    // change.
    c.push_back({video_id::kSave, K::PushButton, "Save", 454, 26, 50, 14, ControlFlag::Disabled});
    c.push_back({video_id::kCancel, K::PushButton, "Cancel", 454, 45, 50, 14, ControlFlag::Disabled});
    c.push_back(
        {-1, K::GroupBox, "Skews (Delays), range 0-2500 picoseconds (ps), 5 ps granularity", 7, 7, 438, 256});
    // The first skew of each column, index 0 or 6, supplies the heading, which is centred over
    // trackbar and edit together.
    for (std::size_t column = 0; column < std::size(kColumnX); ++column)
        c.push_back({-1, K::StaticText, kSkewControls[column * kSignalsPerStandard].standard,
                     kColumnX[column], 22, kEditX + kEditWidth, 8, ControlFlag::AlignCenter});

    for (std::size_t i = 0; i < kSkewControls.size(); ++i) {
        const SkewControls& skew = kSkewControls[i];
        const int x = columnX(i);
        const int y = rowY(i);
        // The signal names stand once, left of the first column, and serve both, so the two
        // standards must list their signals in the same order. The width 60 - 14 - 4 = 42 leaves a
        // gap of 4 before the trackbar.
        if (i < kSignalsPerStandard)
            c.push_back({-1, K::StaticText, skew.signal, kLabelX, y + 6, x - kLabelX - 4, 8});
        ControlSpec trackbar{skew.trackbar, K::Trackbar, "", x, y, kTrackbarWidth, kTrackbarHeight};
        trackbar.label = skewName(i);
        c.push_back(trackbar);
        ControlSpec edit{skew.edit, K::Edit, "", x + kEditX, y + 4, kEditWidth, 12};
        edit.label = skewName(i) + QStringLiteral(" (ps)");
        c.push_back(edit);
    }

    // For master 2 and partner 3 the rows are at 112 and 150: (112 + 150 + 20) / 2 - 5 = 136,
    // which centres the box, 10 high, on 141. The box takes its column from the master, so both
    // skews must belong to one standard.
    for (const SkewLock& lock : kSkewLocks) {
        // halfway between the master's row and its partner's
        const int y = (rowY(lock.master) + rowY(lock.partner) + kTrackbarHeight) / 2 - 5;
        ControlSpec box{lock.box, K::CheckBox, "lock", columnX(lock.master) + kLockX, y, 30, 10};
        box.label = QStringLiteral("lock %1 to %2").arg(skewName(lock.partner), skewName(lock.master));
        c.push_back(box);
    }
    return dialog;
}

} // namespace pelmora
