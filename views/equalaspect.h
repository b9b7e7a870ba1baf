#pragma once

// Axis ranges that show the box [xMin, xMax] x [yMin, yMax] with a 20 % margin, centred, at the
// same number of millimetres per unit on both axes; the axis that needs less room gets the rest.
struct AxisRanges
{
    double xLower = 0, xUpper = 0;
    double yLower = 0, yUpper = 0;
};

// rectWidth/rectHeight: the axis rectangle in pixels; mmPerPixelX/Y: the screen's millimetres per
// pixel in each direction. A box of no size at all (a single point) is shown as if it were one
// unit wide, and a rectangle of no pixels gives the box itself, so the ranges always have a size.
AxisRanges equalAspectRanges(double xMin, double xMax, double yMin, double yMax, int rectWidth,
                             int rectHeight, double mmPerPixelX, double mmPerPixelY);
