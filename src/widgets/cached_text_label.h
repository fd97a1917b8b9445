// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QLabel>
#include <QPixmap>

namespace pelmora {

// A label for a value that changes often but takes few distinct texts, such
// as a readout: each text is laid out and rendered once per size, font,
// colour and scale, then drawn from a cache. It reads, and is read by
// assistive technology, as a QLabel does.
class CachedTextLabel final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static constexpr qsizetype kMaxCached = 64;

    [[nodiscard]] QPixmap render() const;

    // What the rendered texts depend on besides font, palette and state,
    // which change events announce.
    struct Layout {
        QSize size;
        QRect contents;
        Qt::Alignment alignment;
        qreal ratio = 0;

        bool operator==(const Layout&) const = default;
    };

    Layout m_layout;
    QHash<QString, QPixmap> m_rendered;
};

} // namespace pelmora
