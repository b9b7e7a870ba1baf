#pragma once

#include "scoring/scoringform.h"

class PerformanceScoring;
class QLineEdit;
class QPushButton;

// Edits the two moments of a performance record, lists the flight between them in metres and
// seconds and submits it.
class PerformanceForm : public ScoringForm
{
    Q_OBJECT

public:
    explicit PerformanceForm(QWidget *parent = nullptr);

public slots:
    void updateView() override;
    void onApplyButtonClicked();
    void onPpcButtonClicked();

private:
    PerformanceScoring *method() const;
    void buildLayout();

    QLineEdit *startEdit;
    QLineEdit *endEdit;
    QLineEdit *startLatEdit;
    QLineEdit *startLonEdit;
    QLineEdit *startElevEdit;
    QLineEdit *endLatEdit;
    QLineEdit *endLonEdit;
    QLineEdit *endElevEdit;
    QLineEdit *timeEdit;
    QLineEdit *vDistanceEdit;
    QLineEdit *hDistanceEdit;
    QPushButton *ppcButton;
};
