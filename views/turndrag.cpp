/*
 * Converts mouse positions into turn steps in radians, each measured from the position before it,
 * so a caller adds them up between begin and end.
 */
#include "views/turndrag.h"

#include <algorithm>

void TurnDrag::begin(const QRect &axisRect, const QPoint &pos)
{
    centre = axisRect.center();
    pixelsPerRadian = std::min(axisRect.width(), axisRect.height()) * 0.5 / 1.2;
    offset = pos - centre;
    // An empty rectangle gives scale 0 and no drag, so move never divides by zero.
    active = pixelsPerRadian > 0;
}

QPointF TurnDrag::move(const QPoint &pos)
{
    if (!active)
        return {};
    const QPoint p = pos - centre;
    const QPointF turn((p.x() - offset.x()) / pixelsPerRadian, (p.y() - offset.y()) / pixelsPerRadian);
    offset = p;
    return turn;
}
