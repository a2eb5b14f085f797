/*
 * Fits a window's saved size and position onto the screens' available areas. The screen holding
 * the window's centre is chosen. Without a position, or when no screen holds the centre, the first
 * area is used and the window is centred on it. Each axis is then clamped so the window lies
 * wholly inside the chosen area.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// One coordinate of the window along a screen's area: the length shrunk to
// the area's, the start moved so the window lies inside (computed in 64 bits,
// as a saved start plus length may exceed int).
void fitSpan(qint64 areaStart, qint64 areaLength, qint64 *start, qint64 *length)
{
    *length = std::clamp<qint64>(*length, 1, std::max<qint64>(areaLength, 1));
    *start = std::clamp<qint64>(*start, areaStart, std::max(areaStart, areaStart + areaLength - *length));
}

// Inclusive on right and bottom, since QRect's right() is left + width - 1.
bool holds(const QRect &area, qint64 x, qint64 y)
{
    return x >= area.left() && x <= area.right() && y >= area.top() && y <= area.bottom();
}

} // namespace

QRect FitWindowToScreens(const QSize &size, const std::optional<QPoint> &position, const QList<QRect> &screens)
{
    // Sizes below 1 become 1, and with no screens the window keeps its size at 0,0.
    qint64 width = std::max(size.width(), 1), height = std::max(size.height(), 1);
    if (screens.isEmpty())
        return QRect(0, 0, int(width), int(height));

    const QRect *area = nullptr;
    qint64 x = 0, y = 0;
    if (position) {
        x = position->x();
        y = position->y();
        // Only the centre decides the screen, so a window whose centre is on no screen falls back
        // to the first area.
        const qint64 cx = x + width / 2, cy = y + height / 2;
        const auto it =
            std::find_if(screens.cbegin(), screens.cend(), [&](const QRect &r) { return holds(r, cx, cy); });
        if (it != screens.cend())
            area = &*it;
    }
    if (!area) {
        area = &screens.first();
        width = std::min<qint64>(width, area->width());
        height = std::min<qint64>(height, area->height());
        // Example: 800x600 on an area at 0,0 sized 1920x1080 starts at 560,240.
        x = area->left() + (area->width() - width) / 2;
        y = area->top() + (area->height() - height) / 2;
    }
    // Example: area 0 to 1920, x 1700, width 400: the width stays, and x is clamped to 1920 - 400
    // = 1520.
    fitSpan(area->left(), area->width(), &x, &width);
    fitSpan(area->top(), area->height(), &y, &height);
    return QRect(int(x), int(y), int(width), int(height));
}

QRect FitWindowToScreens(const QSize &size, const std::optional<QPoint> &position)
{
    QList<QRect> areas;
    // The primary screen's area goes first, so it is the fallback area.
    if (QScreen *primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    return FitWindowToScreens(size, position, areas);
}
