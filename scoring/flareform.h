#pragma once

#include "scoring/scoringform.h"

class FlareScoring;
class QLabel;
class QLineEdit;

// Edits the bottom of the maximum flare discipline and shows the largest climb above it.
class FlareForm : public ScoringForm
{
    Q_OBJECT

public:
    explicit FlareForm(QWidget *parent = nullptr);

public slots:
    void updateView() override;
    void onApplyButtonClicked();
    void onOptimizeButtonClicked();

private:
    FlareScoring *method() const;
    void buildLayout();

    QLineEdit *bottomEdit;
    QLineEdit *flareEdit;
    QLabel *flareUnits;
};
