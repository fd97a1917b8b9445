// SPDX-License-Identifier: MIT
#pragma once

#include <QFlags>
#include <QRect>
#include <QString>

#include <vector>

namespace pelmora {

enum class ControlKind {
    PushButton,
    DefaultPushButton, // pressed by Enter
    CheckBox,
    RadioButton,
    DropDownList, // non-editable; the height is the open list's extent at most
    Trackbar,
    StaticText,
    GroupBox,
    Edit, // text is the initial content
    VerticalProgressBar,
    Picture, // text is the SVG resource path, drawn scaled to the rectangle
    Icon,    // text is the icon resource path, drawn at 32 x 32
    Custom,  // the window's factory builds it
};

enum class ControlFlag {
    Hidden = 0x01,
    Disabled = 0x02,
    Vertical = 0x04,   // trackbar
    GroupStart = 0x08, // ends the current radio group; the next radio starts a new one
    AlignCenter = 0x10,
    AlignRight = 0x20,
    EndEllipsis = 0x40, // static text: one line, cut with "..." where it does not fit
};
Q_DECLARE_FLAGS(ControlFlags, ControlFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ControlFlags)

// One control of a window, its rectangle in dialog units. Several unnamed
// static texts may share id -1.
struct ControlSpec {
    int id = -1;
    ControlKind kind = ControlKind::StaticText;
    QString text = {};
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    ControlFlags flags = {};
    int maxLength = 0;  // Edit: 0 keeps Qt's limit
    QString label = {}; // accessible name where text is no caption (lists, trackbars, edits)

    QRect rect() const { return {x, y, w, h}; }
};

struct DialogTemplate {
    int id = 0;
    QString caption = {};
    int width = 0; // dialog units
    int height = 0;
    bool minimizeBox = false;
    bool systemMenu = true;
    bool closeBox = true;
    std::vector<ControlSpec> controls = {};
    // The name the window's settings (its zoom, its place) are remembered
    // under between runs; none are without one.
    QString name = {};
};

} // namespace pelmora
