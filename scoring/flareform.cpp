/*
 * Builds the form for the flare's bottom and elevation gain and links it to the scoring method,
 * which holds the actual state. An edit travels from the field through onApplyButtonClicked to the
 * method; updateView goes the other way and fills the fields from it. The bottom is in metres
 * throughout, while the gain follows the unit system.
 */
#include "scoring/flareform.h"

#include "scoring/flarescoring.h"
#include "scoring/formbuilder.h"
#include "scoring/scoringtext.h"

#include <QBoxLayout>

using namespace FormBuilder;

FlareForm::FlareForm(QWidget *parent) : ScoringForm("FlareForm", ReturnToMainWindow, parent)
{
    // Has to come before the connections, as it creates bottomEdit.
    buildLayout();
    // The signal also comes when the field merely loses focus, so the bottom can be applied again
    // unchanged.
    connect(bottomEdit, &QLineEdit::editingFinished, this, &FlareForm::onApplyButtonClicked);
    connect(optimizeButton, &QPushButton::clicked, this, &FlareForm::onOptimizeButtonClicked);
}

void FlareForm::buildLayout()
{
    auto *form = named(new QVBoxLayout(this), "verticalLayout_2");

    QGroupBox *settings = groupBox(tr("Settings"), "groupBox");
    auto *settingsLayout = named(new QVBoxLayout(settings), "verticalLayout_3");
    auto *bottomRow = named(new QHBoxLayout, "horizontalLayout_3");
    bottomEdit = lineEdit("bottomEdit");
    bottomRow->addWidget(label(tr("Bottom:"), "label_2"));
    bottomRow->addWidget(bottomEdit);
    bottomRow->addWidget(label(tr("m"), "label_3"));
    settingsLayout->addLayout(bottomRow);
    form->addWidget(settings);

    QGroupBox *results = groupBox(tr("Results"), "groupBox_2");
    auto *resultsLayout = named(new QVBoxLayout(results), "verticalLayout");
    auto *gainRow = named(new QHBoxLayout, "horizontalLayout");
    flareEdit = lineEdit("flareEdit", true);
    flareUnits = label(tr("m"), "flareUnits");
    gainRow->addWidget(label(tr("Elevation gain:"), "label"));
    gainRow->addWidget(flareEdit);
    gainRow->addWidget(flareUnits);
    resultsLayout->addLayout(gainRow);
    form->addWidget(results);

    // Never disabled: the flare has a result or "n/a" on either track.
    addTrackButtons(form, true);
    form->addItem(verticalSpacer());
}

FlareScoring *FlareForm::method() const
{
    return methodAt<FlareScoring>(ScoringDiscipline::Flare);
}

void FlareForm::updateView()
{
    if (!mainWindow)
        return;
    const FlareScoring *flare = method();
    showScoredTrack();
    // This text is parsed back whenever editing ends, even if nobody typed, so a rounded one would
    // shift the bottom.
    bottomEdit->setText(exactText(flare->bottom()));
    const UnitSystem units = flare->unitSystem();
    flareUnits->setText(units == Imperial ? tr("ft") : tr("m"));
    const FlareClimb climb = flare->climb(flare->scoredTrack());
    // The gain is held in metres and converted only here: 10 m reads as about 33 beside "ft".
    // Without a climb the field says "n/a", although trackScore gives 0.
    flareEdit->setText(climb.found ? resultText(climb.gain * lengthFactor(units)) : tr("n/a"));
}

// Metres whatever the unit system.
void FlareForm::onApplyButtonClicked()
{
    method()->setBottom(number(bottomEdit));
    returnFocus();
}

void FlareForm::onOptimizeButtonClicked()
{
    optimiseAndScoreOptimal(method(), false);
}
