// SPDX-License-Identifier: MIT
#pragma once

#include "ui/dialog_units.h"
#include "ui/zoomable.h"
#include "widgets/lamp_picture.h"

#include <QRect>
#include <QWidget>

#include <tuple>

class QPainter;

namespace pelmora {

struct ControlSpec;

// A 16 x 16 status lamp (times its window's zoom), centred in its rectangle
// (or at its top left when the rectangle is smaller) over whatever the
// window paints behind it, drawn for the device-pixel ratio it is shown at.
// It changes only when a panel sets another look. A disabled lamp, whose
// state is not known, is drawn grey whatever its look.
class CLed : public QWidget, public Zoomable {
    Q_OBJECT

public:
    explicit CLed(QWidget* parent = nullptr);

    // Stores the look; the lamp's square is repainted, later, only when the look changed.
    void SetLed(LedColor colour, LedMode mode, LedShape shape);
    // Draws one lamp into this control's rectangle on `painter`.
    void DrawLed(QPainter& painter, LedColor colour, LedMode mode, LedShape shape) const;

    [[nodiscard]] LedColor colour() const { return m_colour; }
    [[nodiscard]] LedMode mode() const { return m_mode; }
    [[nodiscard]] LedShape shape() const { return m_shape; }
    // The mode drawn: Disabled while the lamp is disabled.
    [[nodiscard]] LedMode shownMode() const;

    // Where a lamp of `cell` x `cell` goes in a control of this size.
    [[nodiscard]] static QRect targetSquare(const QSize& client, int cell = kLampCellSize);

    void setZoom(int zoom) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    using Look = std::tuple<LedColor, LedMode, LedShape>;
    [[nodiscard]] Look shownLook() const;

    LedColor m_colour = LedColor::Red;
    LedMode m_mode = LedMode::Off;
    LedShape m_shape = LedShape::Round;
    int m_cell = kLampCellSize;
};

// A TemplateDialog custom-control factory that places a lamp for every
// Custom entry, so a panel finds it as control<CLed>(id).
QWidget* createLedControl(const ControlSpec& entry, QWidget* parent);

} // namespace pelmora
