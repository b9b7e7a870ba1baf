#pragma once

#include "scoring/scoringform.h"

class QLabel;
class QLineEdit;
class QPushButton;
class SpeedScoring;

// Edits the speed skydiving window in feet, shows the best 3-second speed and submits it.
class SpeedForm : public ScoringForm
{
    Q_OBJECT

public:
    explicit SpeedForm(QWidget *parent = nullptr);

public slots:
    void updateView() override;
    void onFAIButtonClicked();
    void onApplyButtonClicked();
    void onOptimizeButtonClicked();
    void onPpcButtonClicked();

private:
    SpeedScoring *method() const;
    void buildLayout();

    QLineEdit *fromExitEdit;
    QLineEdit *bottomEdit;
    QPushButton *faiButton;
    QLineEdit *verticalSpeedEdit;
    QLabel *verticalSpeedUnits;
    QPushButton *ppcButton;
};
