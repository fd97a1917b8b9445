// SPDX-License-Identifier: MIT
#pragma once

namespace pelmora {

// Assistive technology is a third input beside mouse and keyboard, and it
// must reach the same handlers. Qt's own accessible buttons toggle a check
// box or radio without clicked(), and its sliders take a value without a
// release, so the window never hears of either. Ours click the button (its
// Press and Toggle) and move a trackbar as a whole gesture, ending with
// released(), from the event loop just after answering: a handler that opens
// a modal window never holds the screen reader. Safe to call more than once;
// windows call it before they build their controls.
void installAccessibleControls();

} // namespace pelmora
