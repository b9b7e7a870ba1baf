#pragma once

#include "scoring/scoringform.h"

// The page of the wide-open distance race in the scoring view; it has no edits yet.
class WideOpenDistanceForm : public ScoringForm
{
    Q_OBJECT

public:
    explicit WideOpenDistanceForm(QWidget *parent = nullptr);

public slots:
    void updateView() override;
};
