// SPDX-License-Identifier: MIT
#include "ui/dark_picture.h"

#include "ui/contrast.h"

#include <QPalette>
#include <QRegularExpression>

#include <algorithm>

namespace pelmora {
namespace {

// White becomes a grey of luminance 0.0331 (#333333), light enough that the
// outlines of check boxes and radio buttons on it still show; (Y + 0.05) *
// (Y' + 0.05) stays this constant, so every ratio (Y1 + 0.05) / (Y2 + 0.05) is kept.
constexpr double kMirror = (1.0 + 0.05) * (0.0331 + 0.05);

} // namespace

bool isDarkPalette(const QPalette& palette)
{
    return relativeLuminance(palette.color(QPalette::Window)) <
           relativeLuminance(palette.color(QPalette::WindowText));
}

QColor darkCounterpart(const QColor& colour)
{
    const double mirrored = kMirror / (relativeLuminance(colour) + 0.05) - 0.05;
    return withLuminance(colour, std::clamp(mirrored, 0.0, 1.0));
}

QByteArray darkenedSvg(const QByteArray& svg)
{
    // As attributes (fill="#fff") and in style declarations (fill:#ffffff).
    static const QRegularExpression colour(QStringLiteral(
        R"(((?:fill|stroke|stop-color|flood-color|color)\s*(?:=\s*["']|:)\s*)#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{3})(?![0-9A-Fa-f]))"));
    const QString text = QString::fromUtf8(svg);
    QString darkened;
    darkened.reserve(text.size());
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& found : colour.globalMatch(text)) {
        darkened += QStringView(text).mid(copied, found.capturedStart(2) - 1 - copied);
        darkened += darkCounterpart(QColor(QLatin1Char('#') + found.captured(2))).name();
        copied = found.capturedEnd(2);
    }
    darkened += QStringView(text).mid(copied);
    return darkened.toUtf8();
}

} // namespace pelmora
