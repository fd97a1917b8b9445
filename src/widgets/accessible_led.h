// SPDX-License-Identifier: MIT
#pragma once

namespace pelmora {

class CLed;

// A lamp reads as a label does: its name is what it shows ("On", "Off",
// "Dim"), its caption the description. Safe to call more than once.
void installAccessibleLamps();
// Tells assistive technology that the lamp's look changed.
void announceLamp(CLed& lamp);

} // namespace pelmora
