// SPDX-License-Identifier: MIT
#include "widgets/cached_text_label.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>

#include <functional>

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

// A value shown from the cache looks as a plain label shows it, whatever
// the label went through before: a cached text must never outlive its look.
TEST(CachedTextLabel, LooksLikeAPlainLabelThroughTextAndLookChanges)
{
    // Declared before the labels, which become its children through the layout. The labels are
    // then destroyed first and detach themselves; in the other order the window would delete
    // objects that live on the stack.
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    QLabel plain;
    CachedTextLabel cached;
    // The cast gives both list elements the type QLabel*, without which the loop's list type can't
    // be deduced.
    for (QLabel* label : {&plain, static_cast<QLabel*>(&cached)}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFixedSize(90, 24);
        layout->addWidget(label);
    }
    window.show();
    // The steps build on each other and are not undone. From the third on the text stays the same,
    // so a picture cached under the old colour, font, enabled state, alignment or size would show
    // up as a difference from the plain label.
    const struct {
        const char* step;
        std::function<void(QLabel&)> apply;
    } steps[] = {
        {"a first value", [](QLabel& l) { l.setText(QStringLiteral("38.2 \u00B0C")); }},
        {"a second value", [](QLabel& l) { l.setText(QStringLiteral("1.201 V")); }},
        {"the first again, from the cache", [](QLabel& l) { l.setText(QStringLiteral("38.2 \u00B0C")); }},
        {"a new text colour",
         [](QLabel& l) {
             QPalette palette = l.palette();
             palette.setColor(QPalette::WindowText, Qt::red);
             l.setPalette(palette);
         }},
        {"a larger font",
         [](QLabel& l) {
             QFont font = l.font();
             font.setPointSize(font.pointSize() + 3);
             l.setFont(font);
         }},
        {"disabled", [](QLabel& l) { l.setEnabled(false); }},
        {"a new alignment", [](QLabel& l) { l.setAlignment(Qt::AlignLeft | Qt::AlignVCenter); }},
        {"a new size", [](QLabel& l) { l.setFixedSize(120, 30); }},
    };
    for (const auto& step : steps) {
        step.apply(plain);
        step.apply(cached);
        // Delivers the pending layout and paint events, so both labels are settled before they are
        // compared.
        QApplication::processEvents();
        // Compares the rendered pixels; the text check after it would not notice a stale picture.
        EXPECT_EQ(cached.grab().toImage(), plain.grab().toImage()) << step.step;
        EXPECT_EQ(cached.text(), plain.text()) << step.step;
    }
}

} // namespace
} // namespace pelmora::test
