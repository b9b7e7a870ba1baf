#pragma once

#include "scoring/scoringmethod.h"

// The wide-open speed race along a long lane on the ground. For now the discipline has the
// interface's defaults: no score, no marks, nothing stored.
class WideOpenSpeedScoring : public ScoringMethod
{
    Q_OBJECT

public:
    explicit WideOpenSpeedScoring(MainWindow *mainWindow);
};
