#pragma once

// The flight model's Runge-Kutta integration, written once for flights side by side in the
// lanes of a vector (GCC vector extensions) and compiled for each instruction set. Every lane
// does the same arithmetic on its own values, and only operations IEEE 754 rounds exactly are
// used (no fused multiply-add: the files that include this are built with -ffp-contract=off),
// so a flight's rows do not depend on its lane, on its neighbours or on the instruction set.
// Include only from the files that instantiate it: everything here has internal linkage, so
// that each instruction set's copy stays its own.

#include "scoring/flightbatchisa.h"
#include "scoring/flightmodel.h"
#include "track/aerodynamics.h"

#include <cmath>
#include <cstring>

namespace {

template <int W> struct Lanes
{
    typedef double Real __attribute__((vector_size(8 * W)));
    typedef long Mask __attribute__((vector_size(8 * W))); // what comparing two Reals gives
};

template <int W> [[gnu::always_inline]] inline bool anyLane(typename Lanes<W>::Mask m)
{
    for (int l = 0; l < W; ++l) {
        if (m[l])
            return true;
    }
    return false;
}

// The exact formulas, a lane at a time, in the order the equations are written: the reference
// every fast path is held to.
template <int W> struct ExactMath
{
    using Real = typename Lanes<W>::Real;
    using Mask = typename Lanes<W>::Mask;
    static constexpr bool AsWritten = true;

    [[gnu::always_inline]] static Real density(Real h, Mask)
    {
        Real r;
        for (int l = 0; l < W; ++l)
            r[l] = airDensity(h[l]);
        return r;
    }
    [[gnu::always_inline]] static void sinCos(Real x, Mask, Real &s, Real &c)
    {
        for (int l = 0; l < W; ++l) {
            s[l] = std::sin(x[l]);
            c[l] = std::cos(x[l]);
        }
    }
};

// Polynomials instead of pow, sin and cos, within a few units in the last place of them;
// lanes outside the polynomials' ranges that are still flying take the exact formulas. The
// constant factors are folded, which leaves one division a stage instead of four.
template <int W> struct FastMath
{
    using Real = typename Lanes<W>::Real;
    using Mask = typename Lanes<W>::Mask;
    static constexpr bool AsWritten = false;

    [[gnu::always_inline]] static Real density(Real h, Mask flying)
    {
        const Mask inside = (h >= AtmosphereFitLowest) & (h <= AtmosphereFitHighest);
        Real r = airDensityFit<Real>(inside ? h : Real{} + 7000.0);
        const Mask outside = flying & ~inside;
        if (anyLane<W>(outside)) {
            for (int l = 0; l < W; ++l) {
                if (outside[l])
                    r[l] = airDensity(h[l]);
            }
        }
        return r;
    }

    // Reduction by pi/2 in three parts (Cody and Waite), then the minimax polynomials of
    // sin and cos on [-pi/4, pi/4] (as in Cephes), picked and signed by the quadrant.
    [[gnu::always_inline]] static void sinCos(Real x, Mask flying, Real &s, Real &c)
    {
        const Mask inside = (x >= -1e5) & (x <= 1e5);
        const Real xr = inside ? x : Real{};
        const double magic = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to an integer
        const Real shifted = xr * 0.63661977236758134308 + magic;
        const Real n = shifted - magic;
        Mask quadrant;
        std::memcpy(&quadrant, &shifted, sizeof quadrant); // the low bits hold n
        const Real r = ((xr - n * 1.57079625129699707031) - n * 7.54978941586159635336e-8) -
                       n * 5.39030285815811905290e-15;
        const Real z = r * r;
        const Real sinR =
            r + r * z *
                    (-1.66666666666666307295e-1 +
                     z * (8.33333333332211858878e-3 +
                          z * (-1.98412698295895385996e-4 +
                               z * (2.75573136213857245213e-6 +
                                    z * (-2.50507477628578072866e-8 + z * 1.58962301576546568060e-10)))));
        const Real cosR =
            1.0 - z * 0.5 +
            z * z *
                (4.16666666666665929218e-2 +
                 z * (-1.38888888888730564116e-3 +
                      z * (2.48015872888517045348e-5 +
                           z * (-2.75573141792967388112e-7 +
                                z * (2.08757008419747316778e-9 + z * -1.13585365213876817300e-11)))));
        const Mask swap = (quadrant & 1) != 0;
        const Real sw = swap ? cosR : sinR;
        const Real cw = swap ? sinR : cosR;
        s = (quadrant & 2) != 0 ? -sw : sw;
        c = ((quadrant + 1) & 2) != 0 ? -cw : cw;
        const Mask outside = flying & ~inside;
        if (anyLane<W>(outside)) {
            for (int l = 0; l < W; ++l) {
                if (outside[l]) {
                    s[l] = std::sin(x[l]);
                    c[l] = std::cos(x[l]);
                }
            }
        }
    }
};

// Flies `lanes` (1 .. G W) profiles side by side in G vectors of W lanes, interleaved stage by
// stage so that the processor overlaps their dependency chains. lift holds the profiles
// interleaved (entry i of lane l at [i * stride + l], start.length entries each) and row i of
// lane l goes to [i * stride + l] of each of rows' arrays; sizes[l] receives lane l's row count.
template <int W, int G, template <int> class Math>
inline void flyLanes(const FlightStart &start, const double *lift, int stride, int lanes,
                     flightbatchisa::Rows rows, int *sizes)
{
    using Real = typename Lanes<W>::Real;
    using Mask = typename Lanes<W>::Mask;
    using M = Math<W>;

    const double g = FlightGravity;
    const double area = start.aero.planformArea;
    const double mass = start.aero.mass;
    const double k = start.polar.k;
    const double minDrag = start.polar.minDrag;
    const double dt = FlightStep;
    const double bottom = start.bottom;
    const double offset = start.elevationOffset;
    const int length = start.length;
    const double pressureFactor = 0.5 * area / mass;
    const double sixth = dt / 6;

    struct State
    {
        Real theta, v, x, h;
    };
    struct Group
    {
        State y;                 // the state after the last step
        State k1, k2, k3, k4;    // the step's rates
        Real cl1, cd1, cl2, cd2; // the coefficients at the step's start and end
        Mask flying;
    };
    Group group[G];
    int flyingGroups = 0;
    for (int j = 0; j < G; ++j) {
        Group &q = group[j];
        q.y = State{Real{} + start.pathAngle, Real{} + start.airspeed, Real{}, Real{} + start.exit.hMSL};
        for (int l = 0; l < W; ++l) {
            q.flying[l] = j * W + l < lanes ? -1 : 0;
            sizes[j * W + l] = length;
        }
        if (anyLane<W>(q.flying))
            ++flyingGroups;
        std::memcpy(&q.cl2, lift + j * W, sizeof q.cl2);
        q.cd2 = k * q.cl2 * q.cl2 + minDrag;
    }

    // The equations of motion: lift and drag from the dynamic pressure of the height's density.
    const auto rates = [&](const State &y, Real cl, Real cd, Mask flying) __attribute__((always_inline))
    {
        const Real rho = M::density(y.h, flying);
        Real s, c;
        M::sinCos(y.theta, flying, s, c);
        State r;
        if constexpr (M::AsWritten) {
            r.theta = (0.5 * rho * y.v * y.v * area * cl / mass - g * c) / y.v;
            r.v = -(0.5 * rho * y.v * y.v * area * cd / mass) - g * s;
        } else {
            const Real q = rho * y.v * y.v * pressureFactor; // dynamic pressure times S / m
            r.theta = (q * cl - g * c) / y.v;
            r.v = -(q * cd) - g * s;
        }
        r.x = y.v * c;
        r.h = y.v * s;
        return r;
    };
    // y + r * f, with f = dt / 2 as r * dt / 2 and f = dt as r * dt.
    const auto half = [&](const State &y, const State &r) __attribute__((always_inline))
    {
        return State{y.theta + r.theta * dt / 2.0, y.v + r.v * dt / 2.0, y.x + r.x * dt / 2.0,
                     y.h + r.h * dt / 2.0};
    };
    const auto full = [&](const State &y, const State &r) __attribute__((always_inline))
    {
        return State{y.theta + r.theta * dt, y.v + r.v * dt, y.x + r.x * dt, y.h + r.h * dt};
    };
    const auto store = [&](int i, int j) __attribute__((always_inline))
    {
        const State &y = group[j].y;
        const int at = i * stride + j * W;
        std::memcpy(rows.height + at, &y.h, sizeof y.h);
        std::memcpy(rows.distance + at, &y.x, sizeof y.x);
        std::memcpy(rows.pathAngle + at, &y.theta, sizeof y.theta);
        std::memcpy(rows.airspeed + at, &y.v, sizeof y.v);
    };
    for (int j = 0; j < G; ++j)
        store(0, j);

    for (int i = 0; i + 1 < length && flyingGroups > 0; ++i) {
        for (int j = 0; j < G; ++j) {
            Group &q = group[j];
            q.cl1 = q.cl2;
            q.cd1 = q.cd2;
            std::memcpy(&q.cl2, lift + (i + 1) * stride + j * W, sizeof q.cl2);
            q.cd2 = k * q.cl2 * q.cl2 + minDrag;
            q.k1 = rates(q.y, q.cl1, q.cd1, q.flying);
        }
        for (int j = 0; j < G; ++j) {
            Group &q = group[j];
            q.k2 = rates(half(q.y, q.k1), (q.cl1 + q.cl2) / 2.0, (q.cd1 + q.cd2) / 2.0, q.flying);
        }
        for (int j = 0; j < G; ++j) {
            Group &q = group[j];
            q.k3 = rates(half(q.y, q.k2), (q.cl1 + q.cl2) / 2.0, (q.cd1 + q.cd2) / 2.0, q.flying);
        }
        for (int j = 0; j < G; ++j) {
            Group &q = group[j];
            q.k4 = rates(full(q.y, q.k3), q.cl2, q.cd2, q.flying);
        }
        for (int j = 0; j < G; ++j) {
            Group &q = group[j];
            State &y = q.y;
            const auto advance = [&](Real & value, Real r1, Real r2, Real r3, Real r4)
                __attribute__((always_inline))
            {
                if constexpr (M::AsWritten)
                    value = value + dt * (r1 + 2.0 * r2 + 2.0 * r3 + r4) / 6.0;
                else
                    value = value + (r1 + 2.0 * r2 + 2.0 * r3 + r4) * sixth;
            };
            advance(y.theta, q.k1.theta, q.k2.theta, q.k3.theta, q.k4.theta);
            advance(y.v, q.k1.v, q.k2.v, q.k3.v, q.k4.v);
            advance(y.x, q.k1.x, q.k2.x, q.k3.x, q.k4.x);
            advance(y.h, q.k1.h, q.k2.h, q.k3.h, q.k4.h);
            store(i + 1, j);

            // The first row below the bottom is the last one kept.
            const Mask landed = q.flying & (bottom > y.h + offset);
            if (anyLane<W>(landed)) {
                for (int l = 0; l < W; ++l) {
                    if (landed[l])
                        sizes[j * W + l] = i + 2;
                }
                q.flying &= ~landed;
                if (!anyLane<W>(q.flying))
                    --flyingGroups;
            }
        }
    }
}

} // namespace
