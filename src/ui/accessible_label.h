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
// their description too.
void applyAccessibleLabel(QWidget& control, const QString& label);

} // namespace pelmora
