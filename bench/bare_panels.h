// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

namespace pelmora::bench {

// The yardstick: the program's three windows (main window, receiver and
// transmitter panels, every control at its place) in plain Qt widgets, the
// block diagram rendered once into a label's pixmap, and a tick that sets the
// same seven readouts, band text and three lamps from a fresh analog record.
class BarePanels {
public:
    BarePanels();
    ~BarePanels();

    void show();
    // One poll tick's display update on both panels, at `nowMs` of the run.
    void tick(double nowMs);

private:
    struct Windows;
    std::unique_ptr<Windows> m_windows;
};

} // namespace pelmora::bench
