#include "scoring/wideopenspeedform.h"

WideOpenSpeedForm::WideOpenSpeedForm(QWidget *parent) : ScoringForm("WideOpenSpeedForm", LeaveMapPick, parent)
{
}

void WideOpenSpeedForm::updateView()
{
}
