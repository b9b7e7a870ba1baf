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
    resultGrid()->addWidget(label(tr("Distance:"), "label_11"), 0, 0);
    resultGrid()->addWidget(distanceEdit, 0, 1);
    resultGrid()->addWidget(distanceUnits, 0, 2);
    finishLayout();
}

void WideOpenDistanceForm::updateResult(UnitSystem units)
{
    distanceUnits->setText(units == Imperial ? tr("mi") : tr("km"));
    const auto *race = methodAt<WideOpenDistanceScoring>(ScoringDiscipline::WideOpenDistance);
    distanceEdit->setText(wideOpenDistanceText(race->result(), units));
}
