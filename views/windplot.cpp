/*
 * Draws the ground velocities of the view range, fits a circle through them and shows the result
 * as a red centre point, a red circle and a text. The fit is kept in m/s in the members, and the
 * unit factor k is applied only to what is drawn or printed. save() hands the members of the last
 * redraw to the main window, so they have to stay unscaled.
 */
#include "views/windplot.h"

#include "app/mainwindow.h"
#include "track/trackqueries.h"
#include "track/trackwind.h"
#include "views/viewplot.h"
#include "views/windfit.h"

#include <QGridLayout>
#include <QPushButton>

#include <algorithm>
#include <cmath>

WindPlot::WindPlot(QWidget *parent) : TrackViewPlot(parent)
{
    auto *layout = new QGridLayout(this);
    auto *button = new QPushButton(tr("Save"), this);
    button->setObjectName(QStringLiteral("saveButton"));
    layout->addWidget(button, 0, 0, Qt::AlignTop | Qt::AlignRight);
    connect(button, &QPushButton::clicked, this, &WindPlot::save);
}

void WindPlot::updatePlot()
{
    refresh();
}

void WindPlot::drawView()
{
    const TrackData &track = mainWindow->track();
    const double k = speedFactor(mainWindow->unitSystem());
    // From the first sample inside the range up to, but not including, the first one beyond it.
    // fitWindInRange picks its samples by the same two calls, so the points drawn are the points
    // fitted.
    const int first = indexBefore(track, mainWindow->viewLower()) + 1;
    const int last = indexAfter(track, mainWindow->viewUpper());

    QVector<double> t, x, y;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    for (int i = first; i < last; ++i) {
        const TrackSample &s = track[i];
        const double vx = s.velE * k, vy = s.velN * k;
        // The first point sets all four limits; starting from 0 would always pull the origin into
        // the ranges. With no samples they stay 0.
        if (t.isEmpty()) {
            xMin = xMax = vx;
            yMin = yMax = vy;
        }
        xMin = std::min(xMin, vx);
        xMax = std::max(xMax, vx);
        yMin = std::min(yMin, vy);
        yMax = std::max(yMax, vy);
        t.append(s.trackTime);
        x.append(vx);
        y.append(vy);
    }

    const double width = mainWindow->lineThickness();
    // Added before the graphs below because the hover looks only at the first plottable. The curve
    // parameter is trackTime, which the hover passes on as the mark's time.
    auto *curve = new QCPCurve(xAxis, yAxis);
    curve->setData(t, x, y, true);
    curve->setPen(viewPen(Qt::darkGray, width));
    // The ranges follow the measured velocities only, so parts of the fitted circle may lie
    // outside the plot.
    fitEqualAspect(this, xMin, xMax, yMin, yMax);

    // When no circle can be fitted all three values are 0, and the centre and the circle both
    // collapse onto the origin.
    const WindFit fit = fitWindInRange(track, mainWindow->viewLower(), mainWindow->viewUpper());
    windEast = fit.east;
    windNorth = fit.north;
    aircraftSpeed = fit.speed;
    fitted = true;
    addPointGraph(this, {windEast * k}, {windNorth * k}, Qt::red, width);

    QVector<double> ct, cx, cy;
    // 101 points in steps of 3.6 degrees; the last one repeats the first and closes the circle.
    for (int j = 0; j <= 100; ++j) {
        const double a = j / 100.0 * 2 * M_PI;
        ct.append(j);
        cx.append((std::cos(a) * aircraftSpeed + windEast) * k);
        cy.append((std::sin(a) * aircraftSpeed + windNorth) * k);
    }
    auto *circle = new QCPCurve(xAxis, yAxis);
    circle->setData(ct, cx, cy, true);
    circle->setPen(viewPen(Qt::red, width));

    addResultText(k);
}

void WindPlot::addResultText(double k)
{
    const QString unit =
        mainWindow->unitSystem() == Imperial ? QStringLiteral("mph") : QStringLiteral("km/h");
    const WindSummary wind = windSummary(WindVector{windEast, windNorth});
    addCornerText(this, QStringLiteral("Wind speed = %1 %2\nWind direction = %3 deg\nAircraft speed = %4 %5")
                            .arg(QString::number(wind.speed * k), unit, QString::number(wind.direction),
                                 QString::number(aircraftSpeed * k), unit));
}

QPointF WindPlot::markerPosition(double time) const
{
    // The same factor as in drawView, so that the marker lies on the drawn curve.
    const double k = speedFactor(mainWindow->unitSystem());
    const TrackSample s = mainWindow->sampleAtTime(time);
    return QPointF(s.velE * k, s.velN * k);
}

void WindPlot::save()
{
    // A visible view has always fitted the track it shows.
    if (mainWindow && fitted && mainWindow->sampleCount() > 0)
        mainWindow->setWind(windEast, windNorth);
}

void WindPlot::mouseMoveEvent(QMouseEvent *event)
{
    hoverPlaceMark(this, mainWindow, event->pos());
    QCustomPlot::mouseMoveEvent(event);
}
