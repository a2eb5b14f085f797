#pragma once
// Where a window goes whose size and position were saved in an earlier run:
// the saved values may come from another screen set-up, or from a damaged
// or hand-edited settings file, so they are fitted to the screens there are
// now before they are applied.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// `screens` are the available areas of the screens, the primary one first.
// The window keeps the screen that holds its centre; a size larger than that
// screen's area shrinks to it, and a window reaching beyond the area moves
// onto it. Without a position, or with one whose window centre is on no
// screen (a monitor gone), the window is centred on the primary screen.
// Sizes below 1 become 1. With no screens at all, the size is kept at the
// origin. Any int values are handled without overflow.
QRect FitWindowToScreens(const QSize &size, const std::optional<QPoint> &position, const QList<QRect> &screens);

// The same on the application's screens.
QRect FitWindowToScreens(const QSize &size, const std::optional<QPoint> &position);
