#include "scoring/wideopendistanceform.h"

WideOpenDistanceForm::WideOpenDistanceForm(QWidget *parent) : ScoringForm("WideOpenDistanceForm", LeaveMapPick, parent)
{
}

void WideOpenDistanceForm::updateView()
{
}
