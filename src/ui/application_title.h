// SPDX-License-Identifier: MIT
#pragma once

namespace pelmora {

// Caption of the main window and of every message box.
inline constexpr char kApplicationTitle[] = "Pelmora";

} // namespace pelmora
