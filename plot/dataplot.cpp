// The data plot's values, settings, axes and graphs.
#include "plot/dataplot.h"

#include "app/mainwindow.h"
#include "app/settingskeys.h"
#include "plot/fittedticker.h"
#include "plot/plotvalue.h"
#include "plot/plotvaluefactory.h"
#include "plot/readouttip.h"
#include "plot/xaxissampling.h"

#include <QSettings>

#include <algorithm>
#include <limits>

DataPlot::DataPlot(QWidget *parent) : QCustomPlot(parent)
{
    // Without tracking, Qt delivers mouse moves only while a button is held, and the cursor could
    // not follow a resting hand.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    FittedTicker::install(xAxis);

    QSettings store = Settings::openStore();
    m_xAxisValues = createXAxisValues();
    for (PlotValue *value : qAsConst(m_xAxisValues))
        Settings::loadPlotValue(store, *value);
    m_yAxisValues = createYAxisValues();
    for (PlotValue *value : qAsConst(m_yAxisValues))
        Settings::loadPlotValue(store, *value);
    // The stored index may not fit the current list. Anything out of range falls back to 0,
    // because currentXValue() indexes the list with it unchecked.
    const int stored = Settings::read(store, Settings::XAxis).toInt();
    m_xQuantity = stored >= 0 && stored < m_xAxisValues.size() ? stored : 0;

    // No legend: a legend entry per graph would also mark the lower layers for redrawing on
    // every cursor change.
    setAutoAddPlottableToLegend(false);
    // Cursor changes redraw only this layer.
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmBuffered);
    // A full replot repaints the whole widget; later cursor changes repaint from what it drew.
    connect(this, &QCustomPlot::afterReplot, this, [this] { m_overlayCoverage = overlayCoverage(); });
    setCurrentLayer(QStringLiteral("main"));
}

DataPlot::~DataPlot()
{
    QSettings store = Settings::openStore();
    store.setValue(Settings::XAxis.path, m_xQuantity);
    for (const PlotValue *value : qAsConst(m_yAxisValues))
        Settings::savePlotValue(store, *value);
    delete m_readoutTip;
    qDeleteAll(m_xAxisValues);
    qDeleteAll(m_yAxisValues);
}

// Also true before setMainWindow() has been called, so a false result is what allows track() and
// the other direct uses of m_mainWindow.
bool DataPlot::trackEmpty() const
{
    return !m_mainWindow || m_mainWindow->sampleCount() == 0;
}

const TrackData &DataPlot::track() const
{
    return m_mainWindow->track();
}

// Needs a fallback because updatePlot() labels the axes before it checks for an empty track.
UnitSystem DataPlot::unitSystem() const
{
    return m_mainWindow ? m_mainWindow->unitSystem() : Metric;
}

// The result depends on the current x quantity and units, so a stored x coordinate goes stale when
// either changes.
double DataPlot::xOf(const TrackSample &sample) const
{
    return currentXValue()->displayValue(sample, unitSystem());
}

TrackSample DataPlot::sampleAtX(double x) const
{
    // The leading :: picks the free function; without it the name would resolve to this member,
    // which takes a single argument.
    return ::sampleAtX(track(), *currentXValue(), unitSystem(), x);
}

// The view range is kept as track time, not as axis coordinates, so both ends are turned into
// samples first. The axis is not touched here; it follows in updateRange().
void DataPlot::setXRange(const QCPRange &range)
{
    if (trackEmpty())
        return;
    const double lower = sampleAtX(range.lower).trackTime;
    const double upper = sampleAtX(range.upper).trackTime;
    // Both ends clamped to the same end of the track: a range of one instant shows nothing.
    if (lower == upper)
        return;
    m_mainWindow->setViewRange(lower, upper, false);
}

void DataPlot::toggleValueShown(int index)
{
    if (index < 0 || index >= m_yAxisValues.size())
        return;
    // Axes and graphs exist only for visible values, so a change of visibility needs the full
    // rebuild.
    m_yAxisValues[index]->visible = !m_yAxisValues[index]->visible;
    updatePlot();
}

void DataPlot::setXQuantity(int index)
{
    if (trackEmpty() || index < 0 || index >= m_xAxisValues.size())
        return;
    // The four samples must be looked up before m_xQuantity changes, since sampleAtX() and xOf()
    // both work in the current quantity. Afterwards the same samples give the new coordinates: an
    // edge on a sample at time 10 and distance 400 moves from 10 to 400.
    const TrackSample s1 = sampleAtX(xAxis->range().lower);
    const TrackSample s2 = sampleAtX(xAxis->range().upper);
    const TrackSample s3 = sampleAtX(m_endX);
    const TrackSample s4 = sampleAtX(m_beginX);
    m_xQuantity = index;
    xAxis->setRange(xOf(s1), xOf(s2));
    m_endX = xOf(s3);
    m_beginX = xOf(s4);
    updatePlot();
}

QPen DataPlot::valuePen(const QColor &color) const
{
    // Qt draws a pen of width 0 as a line one pixel wide at any scale.
    const double width = m_mainWindow ? m_mainWindow->lineThickness() : 0;
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Expects the old graphs to be gone already, as they are drawn against the axes removed here. The
// first visible value provides yAxis; with none visible it stays null.
void DataPlot::rebuildValueAxes()
{
    const QList<QCPAxis *> leftAxes = axisRect()->axes(QCPAxis::atLeft);
    for (QCPAxis *axis : leftAxes)
        axisRect()->removeAxis(axis);
    yAxis = nullptr;
    const UnitSystem system = unitSystem();
    for (PlotValue *value : qAsConst(m_yAxisValues)) {
        if (!value->visible)
            continue;
        QCPAxis *axis = axisRect()->addAxis(QCPAxis::atLeft);
        FittedTicker::install(axis);
        value->axis = axis;
        axis->setLabelColor(value->color);
        axis->setTickLabelColor(value->color);
        axis->setBasePen(QPen(value->color));
        axis->setTickPen(QPen(value->color));
        axis->setSubTickPen(QPen(value->color));
        axis->setLabel(value->axisLabel(system));
        if (!yAxis)
            yAxis = axis; // the primary value axis, next to the plot area
    }
}

// keys holds the x of each track sample in track order, because it is paired with the values by
// index. It is worked out once by the caller and shared by all values.
void DataPlot::addValueGraphs(PlotValue *value, const QVector<double> &keys)
{
    const UnitSystem system = unitSystem();
    const TrackData &samples = track();
    QVector<double> values;
    values.reserve(samples.size());
    for (const TrackSample &sample : samples)
        values.append(value->displayValue(sample, system));
    QCPGraph *graph = addGraph(xAxis, value->axis);
    // The false says that the keys may be unsorted, so the graph sorts the points itself.
    graph->setData(keys, values, false);
    graph->setPen(valuePen(value->color));

    if (!value->hasOptimal())
        return;
    // The optimal trajectory has samples of its own, so it cannot use keys. Its graph shares the
    // value's axis and colour and differs by the dotted pen.
    const TrackData &optimal = m_mainWindow->optimalTrack();
    QVector<double> optimalKeys, optimalValues;
    optimalKeys.reserve(optimal.size());
    optimalValues.reserve(optimal.size());
    for (const TrackSample &sample : optimal) {
        optimalKeys.append(xOf(sample));
        optimalValues.append(value->displayValue(sample, system));
    }
    QCPGraph *optimalGraph = addGraph(xAxis, value->axis);
    optimalGraph->setData(optimalKeys, optimalValues, false);
    QPen pen = valuePen(value->color);
    pen.setStyle(Qt::DotLine);
    optimalGraph->setPen(pen);
}

void DataPlot::addWindNote()
{
    auto *note = new QCPItemText(this);
    note->position->setType(QCPItemPosition::ptAxisRectRatio);
    note->position->setAxisRect(axisRect());
    // In axis rect ratios (1, 0) is the top right corner. The note's own top right corner is
    // pinned there, so it grows left and down and stays put when the ranges change.
    note->position->setCoords(1, 0);
    note->setPositionAlignment(Qt::AlignTop | Qt::AlignRight);
    note->setTextAlignment(Qt::AlignRight);
    note->setText(tr("Results are adjusted for wind"));
    note->setColor(Qt::white);
    note->setBrush(QBrush(Qt::red));
    note->setPen(Qt::NoPen);
    QFont font(this->font().family(), this->font().pointSize(), QFont::Black, false);
    note->setFont(font);
    note->setPadding(QMargins(2, 2, 2, 2));
}

// Rebuilds everything from the track. Graphs go before their axes, and clearItems() also removes
// the overlay's items, which updateRange() puts back before it replots.
void DataPlot::updatePlot()
{
    m_spanSummaries.clear(); // the track or its units changed
    setCurrentLayer(QStringLiteral("main"));
    clearPlottables();
    clearItems();
    xAxis->setLabel(currentXValue()->axisLabel(unitSystem()));
    rebuildValueAxes();
    if (trackEmpty()) {
        // Nothing to draw, but the removed graphs must not linger on screen.
        replot(rpQueuedReplot);
        return;
    }

    QVector<double> keys;
    keys.reserve(track().size());
    for (const TrackSample &sample : track())
        keys.append(xOf(sample));
    for (PlotValue *value : qAsConst(m_yAxisValues)) {
        if (value->visible)
            addValueGraphs(value, keys);
    }
    if (m_mainWindow->windAdjustment())
        addWindNote();
    updateRange();
}

// Needs a non-empty track. A single sample at x = 5 gives the range 4 to 6.
void DataPlot::setRangeFromView()
{
    const double lower = xOf(m_mainWindow->sampleAtTime(m_mainWindow->viewLower()));
    const double upper = xOf(m_mainWindow->sampleAtTime(m_mainWindow->viewUpper()));
    // The axis refuses a range of no width (a track of one sample has one): centre it there.
    if (lower == upper)
        xAxis->setRange(lower - 1, upper + 1);
    else
        xAxis->setRange(lower, upper);
}

void DataPlot::updateRange()
{
    if (trackEmpty())
        return;
    const QCPRange view(m_mainWindow->viewLower(), m_mainWindow->viewUpper());
    // Compared in track time, so switching from time to distance does not count as a move although
    // the axis range changes.
    const bool viewMoved = view != m_shownView;
    m_shownView = view;
    // The x range must be set first, because fitValueAxes() fits to the samples inside it.
    setRangeFromView();
    fitValueAxes();
    m_mainWindow->prepareScoringPlot(this);
    // Not when only the axis's quantity or units changed: the mark then stays on its sample.
    if (viewMoved)
        markUnderMouse();
    rebuildOverlay();
    replot(rpRefreshHint);
}

namespace {

// The indices of the samples whose x lies in [lower, upper], found once for all value axes.
QVector<int> samplesInRange(const TrackData &samples, const PlotValue &xValue, UnitSystem system,
                            const QCPRange &range)
{
    // Scans every sample instead of stopping at the first x beyond the range, so x need not rise
    // steadily along the track.
    QVector<int> inside;
    for (int i = 0; i < samples.size(); ++i) {
        const double x = xValue.displayValue(samples[i], system);
        if (x < range.lower || x > range.upper)
            continue;
        inside.append(i);
    }
    return inside;
}

// Extends [low, high] with the values of the given samples.
void extendRange(const TrackData &samples, const QVector<int> &indices, const PlotValue &value,
                 UnitSystem system, double &low, double &high)
{
    for (int i : indices) {
        const double y = value.displayValue(samples[i], system);
        // The running bound comes first on purpose: with a NaN y the comparison fails and the
        // bound is returned unchanged.
        low = std::min(low, y);
        high = std::max(high, y);
    }
}

} // namespace

void DataPlot::fitValueAxes()
{
    const QCPRange range = xAxis->range();
    const UnitSystem system = unitSystem();
    const TrackData &optimal = m_mainWindow->optimalTrack();
    const QVector<int> inside = samplesInRange(track(), *currentXValue(), system, range);
    const QVector<int> optimalInside = samplesInRange(optimal, *currentXValue(), system, range);
    for (PlotValue *value : qAsConst(m_yAxisValues)) {
        if (!value->visible || !value->axis)
            continue;
        // Starting inverted lets the first value set both bounds: 3 and then 7 give low 3 and high
        // 7. If no value is added, low stays above high, which is the test for an empty range
        // below.
        double low = std::numeric_limits<double>::infinity();
        double high = -std::numeric_limits<double>::infinity();
        extendRange(track(), inside, *value, system, low, high);
        if (value->hasOptimal())
            extendRange(optimal, optimalInside, *value, system, low, high);
        if (low > high)
            continue; // no point inside the x range: keep the axis as it is
        // A value's fixed limits are scaled to the shown units here, while low and high are in
        // them already. With a factor of 2, a minimum of 10 becomes 20. Each fixed limit replaces
        // just its own end of the fitted range.
        const double factor = value->factor(system);
        const double lower = value->useMinimum ? value->minimum * factor : low;
        const double upper = value->useMaximum ? value->maximum * factor : high;
        if (lower == upper) {
            // A flat line: keep the axis's span, centred on it, as the library's rescale does.
            const double half = value->axis->range().size() / 2;
            // An axis showing 0 to 10 with a flat value of 4 becomes -1 to 9.
            value->axis->setRange(lower - half, upper + half);
        } else {
            // A fixed limit can lie beyond the data: a minimum of 50 with a highest value of 30
            // would reverse the ends, so they are ordered to 30 and 50.
            value->axis->setRange(std::min(lower, upper), std::max(lower, upper));
        }
    }
}

bool DataPlot::saveImage(const QString &fileName)
{
    // The name is used as given: "plot.jpg" receives PNG data, and no extension is added.
    if (fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return savePdf(fileName, width(), height());
    return savePng(fileName, width(), height());
}
