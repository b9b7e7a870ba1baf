/*
 * Adds the distance row to the shared form's results box and refreshes its text and unit whenever
 * the shared form updates its view.
 */
#include "scoring/wideopendistanceform.h"

#include "scoring/formbuilder.h"
#include "scoring/wideopendistancescoring.h"

#include <QGridLayout>

using namespace FormBuilder;

WideOpenDistanceForm::WideOpenDistanceForm(QWidget *parent)
    : WideOpenForm("WideOpenDistanceForm", ScoringDiscipline::WideOpenDistance, parent)
{
    distanceEdit = lineEdit("distanceEdit", true);
    distanceUnits = label(tr("km"), "distanceUnits");
    addRows(resultGrid(), {{label(tr("Distance:"), "label_11"), distanceEdit, distanceUnits}});
    finishLayout();
}

void WideOpenDistanceForm::updateResult(UnitSystem units)
{
    // wideOpenDistanceText makes the same choice between miles and kilometres, so the label and
    // the number have to be changed together.
    distanceUnits->setText(units == Imperial ? tr("mi") : tr("km"));
    const auto *race = methodAt<WideOpenDistanceScoring>(ScoringDiscipline::WideOpenDistance);
    distanceEdit->setText(wideOpenDistanceText(race->result(), units));
}
