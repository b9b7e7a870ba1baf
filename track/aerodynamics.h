#pragma once

// The atmosphere and the drag polar: what the pipeline's coefficients, the drag polar view and
// the optimiser's flight model share.

// Air density of the standard atmosphere at a height above mean sea level, kg/m^3.
double airDensity(double hMSL);

// The same density as a polynomial, for the optimiser's inner loop where pow() dominates: within
// 2e-15 relative of airDensity from AtmosphereFitLowest to AtmosphereFitHighest; outside that
// range use airDensity. Real is double or a vector of doubles (lane by lane the same arithmetic).
// The coefficients are the Chebyshev projection (64 nodes, long double) of airDensity onto degree
// 13 in u = (h - 7000) / 9000, converted to powers of u and rounded to double.
constexpr double AtmosphereFitLowest = -2000;  // m above mean sea level
constexpr double AtmosphereFitHighest = 16000; // m
// Always inlined: its instantiations for vector types are built once per instruction set.
template <typename Real> [[gnu::always_inline]] inline Real airDensityFit(Real hMSL)
{
    const Real u = (hMSL - 7000.0) * (1.0 / 9000);
    const Real u2 = u * u;
    const Real u4 = u2 * u2;
    const Real u8 = u4 * u4;
    // Estrin's scheme: a short dependency chain, the inner loop waits on it every stage.
    const Real p0 = (0.58949965215498534 + -0.60483710331788776 * u) +
                    (0.23737732038686593 + -0.043031900738840875 * u) * u2;
    const Real p1 = (0.0032570176929263505 + -4.0169318353195857e-05 * u) +
                    (-1.2012111458254782e-06 + -7.2160209574389025e-08 * u) * u2;
    const Real p2 = (-5.9677230401268544e-09 + -5.9856396401880563e-10 * u) +
                    (-6.8329435859437737e-11 + -8.5940386751470754e-12 * u) * u2;
    const Real p3 = -1.2611717226107544e-12 + -1.8370027721203996e-13 * u;
    return (p0 + p1 * u4) + (p2 + p3 * u4) * u8;
}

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

// The aerodynamic settings a simulated flight uses: the pilot, the polar and the range of lift
// coefficients the optimiser may choose from. Defaults are the settings' defaults.
struct AeroParameters
{
    double mass = 70;        // kg
    double planformArea = 2; // m^2
    double minDrag = 0.05;   // zero-lift drag coefficient
    double minLift = 0;      // lowest lift coefficient
    double maxLift = 0.5;    // highest lift coefficient
    double maxLD = 3;        // best lift-to-drag ratio
};
