/*
 * Lets the user set the speed window and shows the best interval found in it. The edits hold feet
 * and SpeedScoring keeps metres, so values are converted on the way in and out. updateView reads
 * the parameters back and searches the scored track anew, as no result is kept here. The
 * constructor builds the layout first because its connections need the widgets.
 */
#include "scoring/speedform.h"

#include "scoring/formbuilder.h"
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
    // editingFinished comes on Return and when the edit loses the focus, so leaving one edit
    // applies both values.
    for (QLineEdit *edit : {fromExitEdit, bottomEdit})
        connect(edit, &QLineEdit::editingFinished, this, &SpeedForm::onApplyButtonClicked);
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
    addRows(window, {{label(tr("From Exit:"), "label_4"), fromExitEdit, label(tr("ft"), "bottomUnits_2")},
                     {label(tr("Bottom:"), "label_2"), bottomEdit, label(tr("ft"), "bottomUnits")}});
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
    addRows(resultGrid, {{label(tr("V. Speed:"), "label_3"), verticalSpeedEdit, verticalSpeedUnits}});
    resultsLayout->addLayout(resultGrid);
    form->addWidget(results);

    // Actual, Optimize and the submit button start disabled until updateView finds an interval;
    // Optimal waits for onOptimizeButtonClicked.
    addTrackButtons(form, false);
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
    // With no samples the form keeps what it showed last.
    if (!mainWindow || mainWindow->sampleCount() == 0)
        return;
    const SpeedScoring *speed = method();
    showScoredTrack();
    // Six digits: the feet of a window kept in metres show as the round numbers of the rules.
    fromExitEdit->setText(generalText(speed->fromExit() * feetPerMetre));
    // The default 1706.88 m times 3.280839895 comes out a hair below 5600 and shows as "5600".
    bottomEdit->setText(generalText(speed->bottom() * feetPerMetre));

    const UnitSystem units = speed->unitSystem();
    verticalSpeedUnits->setText(units == Imperial ? tr("mph") : tr("km/h"));
    const SpeedInterval best = speed->interval(speed->scoredTrack());
    if (best.found)
        verticalSpeedEdit->setText(resultText(best.speed * speedFactor(units)));
    else
        verticalSpeedEdit->setText(tr("n/a"));
    offerTrackButtons(best.found);
    // Judged on the window and track shown, while a press evaluates the competition window on the
    // loaded track; that search may still find nothing, and then nothing is submitted.
    ppcButton->setEnabled(best.found);
}

void SpeedForm::onFAIButtonClicked()
{
    SpeedScoring *speed = method();
    // Each setter emits scoringChanged, so listeners first see the new fromExit with the old
    // bottom.
    speed->setFromExit(SpeedScoring::faiFromExit);
    speed->setBottom(SpeedScoring::faiBottom);
}

void SpeedForm::onApplyButtonClicked()
{
    // Both edits are read before the first setter: its scoringChanged can lead to updateView,
    // which would overwrite a newly typed bottom with the stored one.
    const double fromExit = number(fromExitEdit) / feetPerMetre;
    const double bottom = number(bottomEdit) / feetPerMetre;
    SpeedScoring *speed = method();
    speed->setFromExit(fromExit);
    speed->setBottom(bottom);
    returnFocus();
}

void SpeedForm::onOptimizeButtonClicked()
{
    optimiseAndScoreOptimal(method(), true);
}

void SpeedForm::onPpcButtonClicked()
{
    // The entry is made in a callback so that it is computed after the FAI and Actual clicks.
    submitCompetitionWindow(faiButton, [this](LeagueEntry &entry) { return method()->leagueEntry(entry); });
}
