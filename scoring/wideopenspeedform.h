#pragma once

#include "scoring/scoringform.h"

// The page of the wide-open speed race in the scoring view; it has no edits yet.
class WideOpenSpeedForm : public ScoringForm
{
    Q_OBJECT

public:
    explicit WideOpenSpeedForm(QWidget *parent = nullptr);

public slots:
    void updateView() override;
};
