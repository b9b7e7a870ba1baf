#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>

// A drag that turns a view: it starts at a press inside the axis rectangle and turns by one
// radian per min(width, height) * 0.5 / 1.2 pixels of mouse motion. The centre and scale stay
// as they were at the press: redrawing during the drag may move the axis rectangle by a few
// pixels as the tick labels change, which must not turn the view by itself.
class TurnDrag
{
public:
    void begin(const QRect &axisRect, const QPoint &pos);
    void end() { active = false; }
    bool isActive() const { return active; }

    // The motion since the press or the last move, in radians: x to the right, y downwards.
    QPointF move(const QPoint &pos);

private:
    bool active = false;
    QPoint centre;
    QPoint offset; // last position minus the centre
    double pixelsPerRadian = 1;
};
