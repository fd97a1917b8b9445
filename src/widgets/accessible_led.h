// SPDX-License-Identifier: MIT
#pragma once

namespace pelmora {

class CLed;

// A lamp reads as a label does: its name is what it shows ("On", "Off",
// "Dim", or "Unknown" while it is disabled), its caption the description.
// Safe to call more than once.
void installAccessibleLamps();
// Tells assistive technology that the lamp's look changed.
void announceLamp(CLed& lamp);
// That the lamp was enabled or disabled: its state became known, or unknown.
void announceLampKnown(CLed& lamp);

} // namespace pelmora
