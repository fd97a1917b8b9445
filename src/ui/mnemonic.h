// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace pelmora {

// The text as shown: "&Save" -> "Save", "R&&D" -> "R&D".
QString withoutMnemonic(const QString& text);

} // namespace pelmora
