// SPDX-License-Identifier: MIT
#include "widgets/slider_group.h"

#include "ui/template_dialog.h"
#include "ui/trackbar.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace pelmora {
namespace {

constexpr int kTrackbarId = 1040;
constexpr int kListId = 1044;

// A window that records every handler the user's actions would run.
class RecordingWindow : public TemplateDialog {
public:
    RecordingWindow()
        : TemplateDialog(DialogTemplate{1,
                                        "Group",
                                        200,
                                        60,
                                        false,
                                        true,
                                        true,
                                        {{kTrackbarId, ControlKind::Trackbar, "", 5, 5, 100, 15},
                                         {kListId, ControlKind::DropDownList, "", 110, 5, 60, 80}}})
    {
    }

    Trackbar& trackbar() const { return *control<Trackbar>(kTrackbarId); }
    QComboBox& list() const { return *control<QComboBox>(kListId); }

    // Raised by both overridden handlers, so one number tells whether either of them ran.
    int handlerRuns = 0;

protected:
    void onListActivated(int, int) override { ++handlerRuns; }
    void onTrackbarReleased(int) override { ++handlerRuns; }
};

const QStringList kFiveLabels = {"800 MHz", "900 MHz", "1.0 GHz", "1.1 GHz", "1.2 GHz"};

class SliderGroupTest : public ::testing::Test {
protected:
    // An ASSERT in a helper leaves only the helper. The failure is recorded, but the calling test
    // carries on with an unbound group.
    void bind(bool inverted, const QStringList& labels = kFiveLabels, int tickSpacing = 0)
    {
        ASSERT_TRUE(group.bind(&window, &window.trackbar(), &window.list(), labels, inverted, tickSpacing));
    }

    // Declared before the group so that it outlives it: the group refers to the window's controls.
    RecordingWindow window;
    CSliderGroup group;
};

TEST_F(SliderGroupTest, BindingFillsTheListAndPutsIndexZeroAtTheMatchingEnd)
{
    for (bool inverted : {false, true}) {
        // Moves the trackbar away from both ends, so that finding it at 0 or 4 afterwards is the
        // work of bind.
        window.trackbar().setValue(2);
        bind(inverted, kFiveLabels, 1);
        // The second pass binds the same controls again; without clearing the list it would hold
        // ten entries.
        EXPECT_EQ(window.list().count(), 5);
        EXPECT_EQ(window.list().itemText(4), "1.2 GHz");
        EXPECT_EQ(window.list().currentIndex(), 0) << inverted;
        // An inverted group mirrors the index over the range: position = maximum - index, here 4 -
        // 0 = 4.
        EXPECT_EQ(window.trackbar().value(), inverted ? 4 : 0) << inverted;
        EXPECT_EQ(window.trackbar().minimum(), 0);
        EXPECT_EQ(window.trackbar().maximum(), 4);
        EXPECT_EQ(window.trackbar().tickInterval(), 1);
        EXPECT_EQ(group.minPos(), 0);
        EXPECT_EQ(group.maxPos(), 4);
        EXPECT_EQ(group.owner(), &window);
    }
}

TEST_F(SliderGroupTest, IndexAndPositionCorrespondBothWays)
{
    // Index 2 is left out because it maps to position 2 either way round; it serves as the neutral
    // starting point for the second half of the loop.
    const struct {
        bool inverted;
        int index;
        int position;
    } cases[] = {
        {false, 0, 0}, {false, 3, 3}, {false, 4, 4}, {true, 0, 4}, {true, 1, 3}, {true, 3, 1}, {true, 4, 0},
    };
    for (const auto& c : cases) {
        bind(c.inverted);
        EXPECT_TRUE(group.SelectIndex(c.index));
        EXPECT_EQ(window.trackbar().value(), c.position) << c.inverted << " index " << c.index;
        EXPECT_EQ(window.list().currentIndex(), c.index);

        // The trackbar left at a position by the user: the list follows.
        group.SelectIndex(2);
        // Moves the trackbar alone. The list is still on 2, which no case expects, so only
        // SyncComboToSlider can bring it to the right entry.
        window.trackbar().setValue(c.position);
        EXPECT_TRUE(group.SyncComboToSlider());
        EXPECT_EQ(window.list().currentIndex(), c.index) << c.inverted << " position " << c.position;
    }
}

TEST_F(SliderGroupTest, IndexOutsideTheRangeTouchesNothing)
{
    for (bool inverted : {false, true}) {
        bind(inverted);
        group.SelectIndex(1);
        // Read back rather than written down, because index 1 is position 1 in a plain group and 3
        // in an inverted one.
        const int position = window.trackbar().value();
        // -1, which a QComboBox uses for no selection, is refused like the others, and 5 is the
        // first index past the end.
        for (int index : {-1, -2, 5, 100}) {
            EXPECT_FALSE(group.SelectIndex(index)) << index;
            EXPECT_EQ(window.trackbar().value(), position) << index;
            EXPECT_EQ(window.list().currentIndex(), 1) << index;
        }
    }
}

TEST_F(SliderGroupTest, UnboundGroupRefusesEverything)
{
    // The controls are filled by hand and index 0 would be valid in them, so the refusals can only
    // come from the group not being bound.
    window.list().addItems(kFiveLabels);
    window.list().setCurrentIndex(3);
    window.trackbar().setRange(0, 4);
    window.trackbar().setValue(1);

    EXPECT_FALSE(group.attached());
    EXPECT_FALSE(group.SelectIndex(0));
    EXPECT_FALSE(group.SyncComboToSlider());
    EXPECT_FALSE(group.setMaxPos(2));
    EXPECT_EQ(window.list().currentIndex(), 3);
    EXPECT_EQ(window.trackbar().value(), 1);
    EXPECT_EQ(window.trackbar().maximum(), 4);
}

TEST_F(SliderGroupTest, ShrunkMaximumRefusesIndexesTheOldListHad)
{
    QStringList fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen << QString::number(i);
    bind(false, fifteen);
    group.SelectIndex(9);

    // The trackbar stood at 9, beyond the new maximum, and is pulled back to 3.
    EXPECT_TRUE(group.setMaxPos(3));
    EXPECT_EQ(group.maxPos(), 3);
    EXPECT_EQ(window.trackbar().maximum(), 3);
    EXPECT_EQ(window.trackbar().value(), 3); // kept where it still fits
    // Index 4 was valid among the fifteen entries; the limit now follows the new maximum, not the
    // list first bound.
    EXPECT_FALSE(group.SelectIndex(4));
    EXPECT_TRUE(group.SelectIndex(2));
    EXPECT_EQ(window.trackbar().value(), 2);
}

TEST_F(SliderGroupTest, ShrunkMaximumOfAnInvertedGroupMirrorsOverTheNewRange)
{
    bind(true);
    EXPECT_TRUE(group.setMaxPos(2));
    EXPECT_TRUE(group.SelectIndex(0));
    // Mirrored over the new maximum: 2 - 0 = 2.
    EXPECT_EQ(window.trackbar().value(), 2);
}

TEST_F(SliderGroupTest, SettingFromCodeRunsNoHandler)
{
    bind(true);
    group.SelectIndex(3);
    // Position 0 of the inverted group is index 4, while the list is on 3, so the synchronisation
    // that follows really changes the selection.
    window.trackbar().setValue(0);
    group.SyncComboToSlider();
    group.setMaxPos(2);
    fillList(window.list(), {"a", "b"});

    // Each setter above changes a control, yet none may look like a user's action; otherwise a
    // handler could react to values the program set itself.
    EXPECT_EQ(window.handlerRuns, 0);
}

TEST(FillList, LeavesNothingSelected)
{
    QComboBox list;
    // Starts with an entry, which QComboBox selects by itself on going from empty to filled. The
    // same happens while the new entries are added, so fillList has to drop the selection
    // afterwards.
    list.addItems({"old"});
    fillList(list, {"0", "1", "2"});
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentIndex(), -1);
}

} // namespace
} // namespace pelmora
