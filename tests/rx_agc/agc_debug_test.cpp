// SPDX-License-Identifier: MIT
#include "rx/agc_debug.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace pelmora {
namespace {

// Feeds records to an AgcStore and checks the label texts of an agcDebug window, whether the
// records came before the window opened or during its life. The sample word holds the table row in
// its high byte and the sample size in its low byte, so 0x0340 fills row 3 with 64. The state word
// is split the same way: 0x0C06 shows C, in hex, and SCANNING for 6.
ADRecord record(std::uint16_t state, std::uint16_t sample, std::uint16_t duration, std::uint16_t rssi)
{
    ADRecord r{};
    r[4] = state;
    r[6] = sample;
    r[7] = duration;
    r[8] = rssi;
    return r;
}

class AgcDebugWindow : public ::testing::Test {
protected:
    QString text(int id) const { return window->control<QLabel>(id)->text(); }
    // index, sample size, duration, RSSI of one table row
    QStringList row(int i) const
    {
        QStringList cells;
        for (int column = 0; column < agcDebug::kColumns; ++column)
            cells << text(agcDebug::kFirstCell + agcDebug::kColumns * i + column);
        return cells;
    }

    // Declared before the window and so destroyed after it: a dying window still has to make the
    // store forget it.
    AgcStore store;
    std::unique_ptr<agcDebug> window;
};

TEST_F(AgcDebugWindow, OpensOnWhatTheStoreGatheredWhileItWasClosed)
{
    store.update(record(0x0C06, 0x0340, 500, 255));
    window = std::make_unique<agcDebug>(store, nullptr);
    EXPECT_EQ(window->windowTitle(), "AGC Debug");
    EXPECT_EQ(text(agcDebug::kStateText), "SCANNING");
    EXPECT_EQ(text(agcDebug::kAttenText), "C");
    EXPECT_EQ(text(agcDebug::kSamplingText), "0");
    EXPECT_EQ(row(3), (QStringList{"3", "64", "500", "255"}));
    EXPECT_EQ(row(0), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(row(15), (QStringList{"15", "0", "0", "0"}));
    EXPECT_EQ(text(agcDebug::kFirstCell + agcDebug::kColumns * 16 - 1), "0") << "the table ends with row 15";
}

TEST_F(AgcDebugWindow, FollowsEveryRecordWhileOpenAndLetsGoWhenDestroyed)
{
    window = std::make_unique<agcDebug>(store, nullptr);
    store.update(record(0xAB07, 0x0E11, 0x1234, 65535));
    EXPECT_EQ(row(14), (QStringList{"14", "17", "4660", "65535"}));
    EXPECT_EQ(text(agcDebug::kStateText), "RETESTING");
    EXPECT_EQ(text(agcDebug::kAttenText), "AB");

    // An index beyond the table: the rows stay, the state fields follow.
    store.update(record(0x0109, 0x2001, 1, 1));
    // 0x2001 names row 32, past the 16 rows of the table; state 9 shows as a plain number.
    EXPECT_EQ(text(agcDebug::kStateText), "9");
    EXPECT_EQ(text(agcDebug::kAttenText), "1");
    EXPECT_EQ(row(14), (QStringList{"14", "17", "4660", "65535"}));

    window.reset();
    EXPECT_EQ(store.view(), nullptr);
    store.update(record(0, 0x0201, 2, 3)); // the store keeps filling without a window
    EXPECT_EQ(store.sample(2), (AgcSample{1, 2, 3}));
}

TEST_F(AgcDebugWindow, CloseEndsTheModalLoop)
{
    window = std::make_unique<agcDebug>(store, nullptr);
    // Queued before exec because exec blocks. The zero timer fires once the modal event loop runs,
    // and without the click exec would not return.
    QTimer::singleShot(0, window.get(), [this] {
        store.update(record(0x0001, 0x0105, 6, 7)); // a poll tick inside the modal loop
        window->control<QPushButton>(TemplateDialog::kCommandCancel)->click();
    });
    window->exec();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(row(1), (QStringList{"1", "5", "6", "7"}));
    EXPECT_EQ(window->control<QPushButton>(TemplateDialog::kCommandCancel)->text(), "Close");
}

} // namespace
} // namespace pelmora
