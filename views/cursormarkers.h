#pragma once

#include <QPointF>

class QColor;
class QCPGraph;
class QCPLayer;
class QCustomPlot;

// The media cursor (dark gray) and the cursor mark (black) of a track view: two one-point
// graphs on a buffered layer of their own above the plot's "main" layer, so that moving either
// redraws that layer only, not the whole track.
class CursorMarkers
{
public:
    explicit CursorMarkers(QCustomPlot *plot);

    // Adds the two graphs; call after the plot's plottables were removed (which deletes them).
    void create(double lineWidth);
    bool exists() const { return media != nullptr; }
    // Forget the graphs the plot has deleted.
    void forget() { media = mark = nullptr; }

    // A position for each marker, or none to hide it.
    void setMedia(bool shown, const QPointF &position);
    void setMark(bool shown, const QPointF &position);
    // Redraws the layer alone (the whole plot when its buffers are not up to date).
    void replot();

private:
    QCustomPlot *plot;
    QCPLayer *layer = nullptr;
    QCPGraph *media = nullptr;
    QCPGraph *mark = nullptr;
};
