// SPDX-License-Identifier: MIT
#pragma once

#include "ui/dialog_template.h"

#include <QRect>

#include <span>

class QWidget;

namespace pelmora {

// Whether a control draws its text straight onto a picture under it (rather
// than onto a face of its own, as buttons and lists do).
bool textOverPicture(const ControlSpec& entry, std::span<const QRect> pictures);

// The pictures are light whatever the desktop's theme: text on them stays
// dark, or a dark palette would make it light on light.
void keepTextDark(QWidget& control);

} // namespace pelmora
