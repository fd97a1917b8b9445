// SPDX-License-Identifier: MIT
#pragma once

#include <QList>

#include <functional>

class QObject;
class QWidget;

namespace pelmora {

// Calls `then` once every one of `windows` has been painted for the first
// time, or after `latestMs` when one has not (a window the platform never
// exposes is never painted). `then` runs inside the paint's event handling:
// it should only post work. The wait belongs to `owner` and ends with it.
void whenFirstPainted(QObject* owner, const QList<QWidget*>& windows, int latestMs,
                      std::function<void()> then);

// Readies `windows`, just shown, for their first paint while the window
// system maps them: their pictures are rendered, then their backing stores
// sized (which waits for the window system to catch up). Their first paints
// then neither render a picture nor wait, each for the one before to reach
// the screen.
void prepareFirstPaint(const QList<QWidget*>& windows);

} // namespace pelmora
