// SPDX-License-Identifier: MIT
#pragma once

#include "ui/dialog_template.h"

#include <QString>

class QWidget;

namespace pelmora {

// What screen readers and black-box tests call a control: its explicit label,
// else its caption as shown. Lists, trackbars, edits and pictures have no
// caption of their own.
QString accessibleLabel(const ControlSpec& entry);

// Sets the accessible name; drop-down lists and sliders carry the label as
// their description too. A static text keeps its text as its name, and a
// label other than that text becomes its description: it is the caption of
// the value the text shows.
void applyAccessibleLabel(QWidget& control, const QString& label);

} // namespace pelmora
