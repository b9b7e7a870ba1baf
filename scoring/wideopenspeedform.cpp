/*
 * Lays out the page's result row and, on each update, scores the race, hands any finish to the
 * method object and writes the outcome into the text field.
 */
#include "scoring/wideopenspeedform.h"

#include "scoring/formbuilder.h"
#include "scoring/wideopenspeedscoring.h"

#include <QGridLayout>

using namespace FormBuilder;

WideOpenSpeedForm::WideOpenSpeedForm(QWidget *parent)
    : WideOpenForm("WideOpenSpeedForm", ScoringDiscipline::WideOpenSpeed, parent)
{
    speedEdit = lineEdit("speedEdit", true);
    resultGrid()->addWidget(label(tr("Finish time:"), "label_12"), 0, 0);
    resultGrid()->addWidget(speedEdit, 0, 1);
    finishLayout();
}

// The finish found here is stored in the method, cleared first on every update.
void WideOpenSpeedForm::updateResult(UnitSystem)
{
    auto *race = methodAt<WideOpenSpeedScoring>(ScoringDiscipline::WideOpenSpeed);
    const WideOpenSpeedResult result = race->result();
    // Clearing first means a race without a finish leaves no stale one marked valid.
    race->clearFinish();
    if (result.finishFound)
        race->setFinish(result.finish);
    speedEdit->setText(wideOpenSpeedText(result));
}
