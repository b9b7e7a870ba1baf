#pragma once

#include "scoring/scoringform.h"

class PPCScoring;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// Edits the window and the designated lane of the wingsuit performance discipline, shows the
// time, distance and speed through the window and submits the flight to the league.
class PPCForm : public ScoringForm
{
    Q_OBJECT

public:
    explicit PPCForm(QWidget *parent = nullptr);

public slots:
    void updateView() override;
    void onFAIButtonClicked();
    void onUpButtonClicked();
    void onDownButtonClicked();
    void onApplyButtonClicked();
    void onEndButtonClicked();
    void onModeChanged();
    void onOptimizeButtonClicked();
    void onPpcButtonClicked();

private:
    PPCScoring *method() const;
    void buildLayout();
    void connectWidgets();

    QLineEdit *topEdit;
    QLineEdit *bottomEdit;
    QPushButton *faiButton;
    QToolButton *upButton;
    QToolButton *downButton;
    QCheckBox *drawLaneCheck;
    QLabel *label_3;
    QLabel *label_4;
    QLineEdit *endLatitudeEdit;
    QLineEdit *endLongitudeEdit;
    QLabel *latUnits;
    QLabel *lonUnits;
    QToolButton *endGlobeButton;
    QRadioButton *timeButton;
    QRadioButton *distanceButton;
    QRadioButton *hSpeedButton;
    QLineEdit *timeEdit;
    QLineEdit *distanceEdit;
    QLineEdit *horizontalSpeedEdit;
    QLabel *distanceUnits;
    QLabel *horizontalSpeedUnits;
    QPushButton *ppcButton;
};
