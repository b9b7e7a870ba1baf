#pragma once

#include <QVector3D>

// The ortho view's camera: azimuth phi and elevation psi of the viewer (radians). Screen x is
// P . right, screen y is P . up and the depth P . eye, in single precision.
struct OrthoBasis
{
    QVector3D eye;   // from the scene towards the viewer
    QVector3D up;    // screen up
    QVector3D right; // screen right, up x eye

    QVector3D project(const QVector3D &p) const
    {
        return {QVector3D::dotProduct(p, right), QVector3D::dotProduct(p, up), QVector3D::dotProduct(p, eye)};
    }
};

OrthoBasis orthoBasis(double azimuth, double elevation);

// The elevation kept in [0, pi/2]: from the horizon to looking straight down.
double clampOrthoElevation(double elevation);

constexpr double OrthoInitialAzimuth = -1.570796326795;
constexpr double OrthoMaxElevation = 1.570796326795;
