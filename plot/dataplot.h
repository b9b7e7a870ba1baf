#pragma once

#include "plot/plotreadout.h"
#include "plot/spansummaries.h"
#include "track/tracksample.h"

#include <QVector>
#include <qcustomplot.h>

class MainWindow;
class PlotValue;
class ReadoutTip;

// The central plot: the shown plot values of the loaded track against time, horizontal
// distance or total distance, each on a value axis of its own colour, with the optimal
// trajectory dotted. The mouse places the cursor mark; the main window's active tool decides
// what a press, drag and release do. The plot never changes the track: it asks the main window
// to change the view range, the mark or a reference, and redraws on its signals.
//
// Layers: "main" holds the graphs and the wind note, "overlay" (buffered) everything that
// follows the cursor, "background" the active scoring method's marks.
class DataPlot : public QCustomPlot
{
    Q_OBJECT

public:
    explicit DataPlot(QWidget *parent = nullptr);
    ~DataPlot() override;

    void setMainWindow(MainWindow *mainWindow) { m_mainWindow = mainWindow; }

    const QVector<PlotValue *> &xAxisValues() const { return m_xAxisValues; }
    const QVector<PlotValue *> &yAxisValues() const { return m_yAxisValues; }
    int xQuantity() const { return m_xQuantity; }
    PlotValue *currentXValue() const { return m_xAxisValues.at(m_xQuantity); }

    void toggleValueShown(int index);
    void setXQuantity(int index);

    // The loaded track's sample at x on the bottom axis. Needs a non-empty track.
    TrackSample sampleAtX(double x) const;
    // Asks the main window for the view range between the samples at the range's ends.
    void setXRange(const QCPRange &range);

    // The gesture state, in bottom-axis coordinates and pixel rows.
    double beginX() const { return m_beginX; }
    double endX() const { return m_endX; }
    bool isDragging() const { return m_dragging; }
    bool isCursorVisible() const { return m_cursorVisible; }

    // The readouts, shown near the mouse: the values at x, or over the measured span from a
    // (where the measurement started) to b (where the mouse is). Both in bottom-axis
    // coordinates; nothing happens for an empty track.
    void showCursorReadout(double x);
    void showRangeReadout(double a, double b);
    // The readout shown near the mouse, empty while none is shown.
    QString shownReadout() const;

    // Saves the plot as PDF when the name ends in ".pdf" (any case), else as PNG, at the
    // widget's size. False when the file could not be written.
    bool saveImage(const QString &fileName);

public slots:
    void updatePlot();
    void updateRange();
    void updateCursor();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool trackEmpty() const;
    const TrackData &track() const;
    UnitSystem unitSystem() const;
    double xOf(const TrackSample &sample) const;
    bool insideAxisRect(const QPoint &pos) const;
    // After the axis moved under the resting mouse: the mark and readout go to what it points at.
    void markUnderMouse();
    PlotReadoutValues readoutValues() const;

    void rebuildValueAxes();
    void addValueGraphs(PlotValue *value, const QVector<double> &keys);
    void addWindNote();
    void setRangeFromView();
    void fitValueAxes();

    // The cursor layer without the replot, shared by the cursor, range and data updates.
    void rebuildOverlay();
    // Redraws the overlay layer alone, unless other layers need drawing too.
    void replotOverlay();
    // Where the overlay's items paint, in widget pixels: the outlines of lines and markers,
    // and the area of its one translucent fill.
    struct OverlayCoverage
    {
        QRegion outline;
        QRegion fill;
        QColor fillColor;
        // What must be repainted when the overlay goes from this coverage to next.
        QRegion changedTo(const OverlayCoverage &next) const;
    };
    OverlayCoverage overlayCoverage() const;
    void clearLayer(const QString &name);
    void addSampleMarkers(const TrackSample &sample, double x, const QColor &color);
    void addVerticalLine(double x, const QColor &color);
    void addSelection();
    void addHorizontalCursor();
    void showReadoutText(const QString &text);
    void hideReadout();
    QPen valuePen(const QColor &color) const;

    double m_endX = 0;
    double m_beginX = 0;
    int m_endPixelX = 0;  // the mouse's pixel column, for m_endX after the axis moved
    QCPRange m_shownView; // the main window's view range (trackTime) as last drawn
    int m_endY = 0;
    int m_beginY = 0;
    bool m_cursorVisible = false;
    bool m_dragging = false;
    MainWindow *m_mainWindow = nullptr;
    QVector<PlotValue *> m_xAxisValues;
    int m_xQuantity = 0;
    QVector<PlotValue *> m_yAxisValues;
    int m_overlayRebuilds = 0; // tells a mouse move whether a signal already redrew the cursor
    OverlayCoverage m_overlayCoverage; // when the overlay was last drawn
    SpanSummaries m_spanSummaries; // for the range readout over long spans
    ReadoutTip *m_readoutTip = nullptr; // owned; a window of its own, made on first use
};
