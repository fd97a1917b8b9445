// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string>

namespace pelmora {

class Prompter;
class SessionResources;

// Why pelmora will not start, said where the user looks: on err for a start
// from a terminal, in a message box for a start from the desktop. Returns
// status, the exit status to end with.
[[nodiscard]] int refuseStart(Prompter& prompter, std::ostream& err, const std::string& reason, int status);

// From now on each of the virtual boards' state-file problems (a file moved
// aside, a save that failed) is shown in a message box and on err as it
// happens; those already queued first.
void showStateProblems(SessionResources& session, Prompter& prompter, std::ostream& err);

} // namespace pelmora
