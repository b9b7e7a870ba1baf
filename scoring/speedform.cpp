#include "scoring/speedform.h"

#include "scoring/formbuilder.h"
#include "scoring/leagueentry.h"
#include "scoring/scoringtext.h"
#include "scoring/speedscoring.h"

#include <QBoxLayout>
#include <QGridLayout>

using namespace FormBuilder;

namespace {

// The edits hold feet whatever the unit system, as the competition rules state the window.
constexpr double feetPerMetre = 3.280839895;

} // namespace

SpeedForm::SpeedForm(QWidget *parent) : ScoringForm("SpeedForm", ReturnToMainWindow, parent)
{
    buildLayout();
    connect(faiButton, &QPushButton::clicked, this, &SpeedForm::onFAIButtonClicked);
    for (QLineEdit *edit : {fromExitEdit, bottomEdit})
        connect(edit, &QLineEdit::editingFinished, this, &SpeedForm::onApplyButtonClicked);
    connect(actualButton, &QPushButton::clicked, this, &SpeedForm::onActualButtonClicked);
    connect(optimalButton, &QPushButton::clicked, this, &SpeedForm::onOptimalButtonClicked);
    connect(optimizeButton, &QPushButton::clicked, this, &SpeedForm::onOptimizeButtonClicked);
    connect(ppcButton, &QPushButton::clicked, this, &SpeedForm::onPpcButtonClicked);
}

void SpeedForm::buildLayout()
{
    auto *form = named(new QVBoxLayout(this), "verticalLayout_2");

    QGroupBox *settings = groupBox(tr("Settings"), "groupBox");
    auto *settingsLayout = named(new QVBoxLayout(settings), "verticalLayout");
    auto *window = named(new QGridLayout, "gridLayout");
    fromExitEdit = lineEdit("fromExitEdit");
    bottomEdit = lineEdit("bottomEdit");
    window->addWidget(label(tr("From Exit:"), "label_4"), 0, 0);
    window->addWidget(fromExitEdit, 0, 1);
    window->addWidget(label(tr("ft"), "bottomUnits_2"), 0, 2);
    window->addWidget(label(tr("Bottom:"), "label_2"), 1, 0);
    window->addWidget(bottomEdit, 1, 1);
    window->addWidget(label(tr("ft"), "bottomUnits"), 1, 2);
    settingsLayout->addLayout(window);
    auto *faiRow = named(new QHBoxLayout, "horizontalLayout");
    faiButton = pushButton(tr("FAI"), "faiButton");
    faiRow->addItem(horizontalSpacer());
    faiRow->addWidget(faiButton);
    faiRow->addItem(horizontalSpacer());
    settingsLayout->addLayout(faiRow);
    form->addWidget(settings);

    QGroupBox *results = groupBox(tr("Results"), "groupBox_2");
    auto *resultsLayout = named(new QVBoxLayout(results), "verticalLayout_3");
    auto *resultGrid = named(new QGridLayout, "gridLayout_2");
    verticalSpeedEdit = lineEdit("verticalSpeedEdit", true);
    verticalSpeedUnits = label(tr("km/h"), "verticalSpeedUnits");
    resultGrid->addWidget(label(tr("V. Speed:"), "label_3"), 0, 0);
    resultGrid->addWidget(verticalSpeedEdit, 0, 1);
    resultGrid->addWidget(verticalSpeedUnits, 0, 2);
    resultsLayout->addLayout(resultGrid);
    form->addWidget(results);

    auto *trackButtons = named(new QHBoxLayout, "horizontalLayout_2");
    actualButton = trackButton(tr("Actual"), "actualButton", true, false);
    optimalButton = trackButton(tr("Optimal"), "optimalButton", false, false);
    trackButtons->addWidget(actualButton);
    trackButtons->addWidget(optimalButton);
    form->addLayout(trackButtons);
    optimizeButton = pushButton(tr("Optimize"), "optimizeButton", false);
    form->addWidget(optimizeButton);
    ppcButton = pushButton(tr("Submit to PPC"), "ppcButton", false);
    form->addWidget(ppcButton);
    form->addItem(verticalSpacer());
}

SpeedScoring *SpeedForm::method() const
{
    return methodAt<SpeedScoring>(ScoringDiscipline::Speed);
}

void SpeedForm::updateView()
{
    if (!mainWindow || mainWindow->sampleCount() == 0)
        return;
    const SpeedScoring *speed = method();
    actualButton->setChecked(!scoringOptimal());
    optimalButton->setChecked(scoringOptimal());
    fromExitEdit->setText(generalText(speed->fromExit() * feetPerMetre));
    bottomEdit->setText(generalText(speed->bottom() * feetPerMetre));

    const UnitSystem units = speed->unitSystem();
    verticalSpeedUnits->setText(units == Imperial ? tr("mph") : tr("km/h"));
    const SpeedInterval best = speed->interval(speed->scoredTrack());
    if (best.found) {
        verticalSpeedEdit->setText(generalText(best.speed * speedFactor(units)));
        actualButton->setEnabled(true);
        optimizeButton->setEnabled(true);
    } else {
        verticalSpeedEdit->setText(tr("n/a"));
        // While the optimal trajectory is scored, the way back to the actual track stays open.
        actualButton->setEnabled(scoringOptimal());
        optimalButton->setEnabled(false);
        optimizeButton->setEnabled(false);
    }
    ppcButton->setEnabled(best.found);
}

void SpeedForm::onFAIButtonClicked()
{
    SpeedScoring *speed = method();
    speed->setFromExit(SpeedScoring::faiFromExit);
    speed->setBottom(SpeedScoring::faiBottom);
}

void SpeedForm::onApplyButtonClicked()
{
    const double fromExit = number(fromExitEdit) / feetPerMetre;
    const double bottom = number(bottomEdit) / feetPerMetre;
    SpeedScoring *speed = method();
    speed->setFromExit(fromExit);
    speed->setBottom(bottom);
    returnFocus();
}

void SpeedForm::onActualButtonClicked()
{
    mainWindow->setScoredTrack(MainWindow::ActualTrack);
}

void SpeedForm::onOptimalButtonClicked()
{
    mainWindow->setScoredTrack(MainWindow::OptimalTrack);
}

void SpeedForm::onOptimizeButtonClicked()
{
    method()->optimise();
    optimalButton->setEnabled(true);
    mainWindow->setScoredTrack(MainWindow::OptimalTrack);
}

// Always the competition window on the loaded track, whatever the form showed before.
void SpeedForm::onPpcButtonClicked()
{
    if (mainWindow->sampleCount() == 0)
        return;
    faiButton->click();
    actualButton->click();
    LeagueEntry entry;
    if (method()->leagueEntry(entry))
        submitToLeague(mainWindow, entry);
}
