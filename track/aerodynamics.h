#pragma once

// The atmosphere and the drag polar: what the pipeline's coefficients, the drag polar view and
// the optimiser's flight model share.

// Air density of the standard atmosphere at a height above mean sea level, kg/m^3.
double airDensity(double hMSL);

// The parabolic drag polar C_D = C_D0 + K C_L^2 fitted by hand in the drag polar view, from the
// minimum drag C_D0 and the best glide ratio (L/D)max. The tangent from the origin touches it at
// the best-glide point (2 C_D0, C_L*), where C_L / C_D = (L/D)max.
struct DragPolar
{
    double minDrag = 0;
    double maxLD = 0;
    double k = 0;             // induced-drag factor (1 / maxLD)^2 / (4 minDrag); 0 when undefined
    double bestGlideLift = 0; // C_L* = sqrt(minDrag / k); 0 when k is 0

    double dragAt(double lift) const { return k * lift * lift + minDrag; }
    double bestGlideDrag() const { return dragAt(bestGlideLift); }
};

DragPolar dragPolar(double minDrag, double maxLD);

// The parameters that put the best-glide point at (drag, lift): minDrag = drag / 2 and
// maxLD = |lift| / |drag| (infinite at drag 0).
struct PolarParameters
{
    double minDrag = 0;
    double maxLD = 0;
};

PolarParameters polarThroughBestGlide(double drag, double lift);
