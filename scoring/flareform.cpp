#include "scoring/flareform.h"

#include "scoring/flarescoring.h"
#include "scoring/formbuilder.h"
#include "scoring/scoringtext.h"

#include <QBoxLayout>

using namespace FormBuilder;

FlareForm::FlareForm(QWidget *parent) : ScoringForm("FlareForm", ReturnToMainWindow, parent)
{
    buildLayout();
    connect(bottomEdit, &QLineEdit::editingFinished, this, &FlareForm::onApplyButtonClicked);
    connect(actualButton, &QPushButton::clicked, this, &FlareForm::onActualButtonClicked);
    connect(optimalButton, &QPushButton::clicked, this, &FlareForm::onOptimalButtonClicked);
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

    auto *trackButtons = named(new QHBoxLayout, "horizontalLayout_2");
    actualButton = trackButton(tr("Actual"), "actualButton", true, true);
    optimalButton = trackButton(tr("Optimal"), "optimalButton", false, true);
    trackButtons->addWidget(actualButton);
    trackButtons->addWidget(optimalButton);
    form->addLayout(trackButtons);
    optimizeButton = pushButton(tr("Optimize"), "optimizeButton");
    form->addWidget(optimizeButton);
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
    actualButton->setChecked(!scoringOptimal());
    optimalButton->setChecked(scoringOptimal());
    bottomEdit->setText(generalText(flare->bottom()));
    const UnitSystem units = flare->unitSystem();
    flareUnits->setText(units == Imperial ? tr("ft") : tr("m"));
    const FlareClimb climb = flare->climb(flare->scoredTrack());
    flareEdit->setText(climb.found ? generalText(climb.gain * lengthFactor(units)) : tr("n/a"));
}

// Metres whatever the unit system.
void FlareForm::onApplyButtonClicked()
{
    method()->setBottom(number(bottomEdit));
    returnFocus();
}

void FlareForm::onActualButtonClicked()
{
    mainWindow->setScoredTrack(MainWindow::ActualTrack);
}

void FlareForm::onOptimalButtonClicked()
{
    mainWindow->setScoredTrack(MainWindow::OptimalTrack);
}

void FlareForm::onOptimizeButtonClicked()
{
    method()->optimise();
    mainWindow->setScoredTrack(MainWindow::OptimalTrack);
}
