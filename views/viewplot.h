#pragma once

#include "track/gateposition.h"
#include "views/segmentdistance.h"

#include <qcustomplot.h>

#include <functional>

class MainWindow;

// What the track view plots (projection, ortho, wind, drag polar) share: scales, pens, the
// one-point marker graphs, the corner text and the hover over the first curve.

// Millimetres per pixel across the widget.
double mmPerPixel(const QWidget *widget);

// Lays out the plot for its current size and ranges, so that the axis rectangle and the
// coordinate-to-pixel mapping are those of the next replot.
void layOutAxisRect(QCustomPlot *plot);

// Sets the bottom and left ranges so that one unit is as many millimetres long on both axes.
void fitEqualAspect(QCustomPlot *plot, double xMin, double xMax, double yMin, double yMax);

// Solid pen of the track views: square cap, bevel join.
QPen viewPen(const QColor &color, double width, Qt::PenStyle style = Qt::SolidLine);

// A graph of points without connecting line, drawn as scatter of the given shape and size.
QCPGraph *addPointGraph(QCustomPlot *plot, const QVector<double> &x, const QVector<double> &y,
                        const QColor &color, double width,
                        QCPScatterStyle::ScatterShape shape = QCPScatterStyle::ssDisc, double size = 6);

// A graph of a straight line through the given points.
QCPGraph *addLineGraph(QCustomPlot *plot, const QVector<double> &x, const QVector<double> &y,
                       const QPen &pen);

// A right-aligned text whose bottom-right corner sits 5 mm inside the bottom-right corner of the
// axis rectangle; in a view too small for that, nearer the corner and smaller, but whole.
QCPItemText *addCornerText(QCustomPlot *plot, const QString &text);

// The axis label in the plot's font, smaller where the plot is too narrow (or, for a vertical
// axis, too low) for the whole label, centred on the axis rectangle as the plot is laid out now.
void fitAxisLabel(QCPAxis *axis);

// The nearest segment of the plot's first plottable (when it is a curve) to pos, in pixels,
// within the plot's selection tolerance; its parameter is the interpolated curve parameter.
PolylineHit hoverFirstCurve(QCustomPlot *plot, const QPoint &pos);

// The hover of the track views: places the main window's mark at the hovered curve parameter
// (a trackTime), or clears it when the mouse is not near the first curve. Nothing without a curve.
void hoverPlaceMark(QCustomPlot *plot, MainWindow *mainWindow, const QPoint &pos);

// The graph of the gates (plus signs, black; empty without gates), each placed relative to the
// loaded track's exit and put onto the plot by project.
QCPGraph *addGateGraph(QCustomPlot *plot, const MainWindow *mainWindow,
                       const std::function<QPointF(const GatePosition &)> &project);

// The track view plots' preferred size.
constexpr int ViewPreferredSize = 175;
