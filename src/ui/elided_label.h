// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

namespace pelmora {

// A static text on one line, cut with an ellipsis where it does not fit
// (Win32's SS_ENDELLIPSIS). text() stays whole, and so does what screen
// readers read: only the painting is cut.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    // The line as painted at the label's width; line breaks read as spaces.
    [[nodiscard]] QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pelmora
