#pragma once

#include "scoring/flaresearch.h"
#include "scoring/scoringmethod.h"

// Maximum flare: the largest height gained in one climb while still above a bottom height.
class FlareScoring : public ScoringMethod
{
    Q_OBJECT

public:
    explicit FlareScoring(MainWindow *mainWindow);

    double bottom() const { return m_bottom; }
    void setBottom(double metres);

    FlareClimb climb(const TrackData &track) const { return findFlare(track, m_bottom); }

    double trackScore(const TrackData &track) const override;
    QString formatScore(double score) const override;
    void annotatePlot(DataPlot *plot) override;
    void optimise() override;
    FlightScorer flightScorer() const override;

private:
    double m_bottom = 2000; // m above ground
};
