#pragma once

#include "scoring/wideopenscoring.h"

// The wide-open speed race: the time of day at which the pilot crosses R's line across the
// lane before sinking below the bottom (4500 ft by default).
class WideOpenSpeedScoring : public WideOpenScoring
{
    Q_OBJECT

public:
    explicit WideOpenSpeedScoring(MainWindow *mainWindow);

    // The race on the loaded track with the current parameters; the form and the map both
    // show this.
    WideOpenSpeedResult result() const;

    // The finish of the form's latest update; neither emits scoringChanged.
    bool finishValid() const { return m_finishValid; }
    const TrackSample &finishSample() const { return m_finishSample; }
    void setFinish(const TrackSample &sample);
    void clearFinish();

    // The lane, and the finish line at R for a finish or the cross at R without one.
    void annotateMap(MapView *view) override;

private:
    bool m_finishValid = false;
    TrackSample m_finishSample;
};
