#pragma once

#include "scoring/scoringform.h"
#include "track/unitsystem.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class WideOpenScoring;

// What the forms of the wide-open speed and distance races share: the reference point R, the
// lane's bearing (both pickable on the map), the bottom, the lane's width and length, and a
// "Results" box that each form fills with its own result.
class WideOpenForm : public ScoringForm
{
    Q_OBJECT

public slots:
    // Nothing changes while no track is loaded.
    void updateView() override;
    void onApplyButtonClicked();
    void onStartButtonClicked();
    void onEndButtonClicked();

protected:
    WideOpenForm(const char *objectName, ScoringDiscipline discipline, QWidget *parent);

    WideOpenScoring *method() const;
    // The grid of the "Results" box, and the form's layout to end with a spacer.
    QGridLayout *resultGrid() const { return m_resultGrid; }
    void finishLayout();
    // Shows the result for the loaded track.
    virtual void updateResult(UnitSystem units) = 0;

private:
    void buildLayout();

    ScoringDiscipline m_discipline;
    QVBoxLayout *m_layout = nullptr;
    QGridLayout *m_resultGrid = nullptr;
    QLineEdit *endLatitudeEdit;
    QLineEdit *endLongitudeEdit;
    QToolButton *endGlobeButton;
    QLineEdit *bearingEdit;
    QToolButton *startGlobeButton;
    QLineEdit *bottomEdit;
    QLineEdit *laneWidthEdit;
    QLineEdit *laneLengthEdit;
    QLabel *bottomUnits;
    QLabel *laneWidthUnits;
    QLabel *laneLengthUnits;
};
