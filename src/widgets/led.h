// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QWidget>

class QPainter;

namespace pelmora {

struct ControlSpec;

// The values are the lamp strip's geometry: a colour is a row offset in
// pixels, a mode a column, a shape another row offset.
enum class LedColor { Red = 0, Green = 16, Yellow = 32, Blue = 48 };
enum class LedMode { On = 0, Off = 1, Disabled = 2 };
enum class LedShape { Round = 0, Square = 64 };

// A 16 x 16 status lamp cut from the lamp strip, centred in its rectangle
// (or at its top left when the rectangle is smaller) over whatever the
// window paints behind it. It changes only when a panel sets another look.
class CLed : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCellSize = 16;

    explicit CLed(QWidget* parent = nullptr);

    // Stores the look; the lamp's square is repainted, later, only when the look changed.
    void SetLed(LedColor colour, LedMode mode, LedShape shape);
    // Draws one lamp into this control's rectangle on `painter`.
    void DrawLed(QPainter& painter, LedColor colour, LedMode mode, LedShape shape) const;

    [[nodiscard]] LedColor colour() const { return m_colour; }
    [[nodiscard]] LedMode mode() const { return m_mode; }
    [[nodiscard]] LedShape shape() const { return m_shape; }

    // The strip's cell for a look.
    [[nodiscard]] static QRect sourceCell(LedColor colour, LedMode mode, LedShape shape);
    // Where the lamp goes in a control of this size.
    [[nodiscard]] static QRect targetSquare(const QSize& client);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LedColor m_colour = LedColor::Red;
    LedMode m_mode = LedMode::Off;
    LedShape m_shape = LedShape::Round;
};

// A TemplateDialog custom-control factory that places a lamp for every
// Custom entry, so a panel finds it as control<CLed>(id).
QWidget* createLedControl(const ControlSpec& entry, QWidget* parent);

} // namespace pelmora
