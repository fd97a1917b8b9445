// SPDX-License-Identifier: MIT
#pragma once

namespace pelmora {

// A control that draws something of a fixed design size (a lamp, an icon):
// its window tells it the zoom, in per cent, before it moves it.
class Zoomable {
public:
    virtual void setZoom(int zoom) = 0;

protected:
    ~Zoomable() = default;
};

} // namespace pelmora
