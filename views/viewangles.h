#pragma once

// Angles of the track views, in radians.

// Brought into [-pi, pi] by whole turns, as the views keep their rotation and azimuth.
// Infinite or NaN angles give 0.
double wrapAngle(double angle);

// East/north turned by the projection views' rotation: u is the turned east axis, w the turned
// north axis.
struct TurnedPoint
{
    double u = 0;
    double w = 0;
};

TurnedPoint turnedPoint(double east, double north, double rotation);
