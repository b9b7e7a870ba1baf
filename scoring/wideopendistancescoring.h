#pragma once

#include "scoring/wideopenscoring.h"

// The wide-open distance race: how far along the lane the pilot got when he first sank below
// the bottom (6000 ft by default).
class WideOpenDistanceScoring : public WideOpenScoring
{
    Q_OBJECT

public:
    explicit WideOpenDistanceScoring(MainWindow *mainWindow);

    // The race on the loaded track with the current parameters.
    WideOpenDistanceResult result() const;

    // The lane, and where along it the bottom was reached: a line across the lane, a chevron
    // at R when the pilot passed it or at S when he never reached the start, the cross at R
    // without a result.
    void annotateMap(MapView *view) override;
};
