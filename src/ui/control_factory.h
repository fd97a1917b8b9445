// SPDX-License-Identifier: MIT
#pragma once

#include "ui/dialog_template.h"

#include <QRect>

class QWidget;

namespace pelmora {

// Builds the widget of a built-in kind with its text and alignment; Custom
// controls come from the window, this gives them a blank stand-in. Geometry,
// flags and names are the dialog's.
QWidget* createControl(const ControlSpec& entry, QWidget* parent);

// Where a control goes at a zoom, in logical pixels. A drop-down list's
// height in a template is the extent of its open list, so the closed box
// keeps its own height; an icon keeps its natural size.
QRect controlGeometry(const ControlSpec& entry, const QWidget& control, int zoom);

} // namespace pelmora
