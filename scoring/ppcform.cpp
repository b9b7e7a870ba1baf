#include "scoring/ppcform.h"

#include "scoring/formbuilder.h"
#include "scoring/leagueentry.h"
#include "scoring/ppcscoring.h"
#include "scoring/scoringtext.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QRadioButton>

using namespace FormBuilder;

namespace {

// The window moves by this much with the up and down buttons, m.
constexpr double windowStep = 10;
// The competition window, m above ground.
constexpr double faiBottom = 1500;
constexpr double faiTop = 2500;

} // namespace

PPCForm::PPCForm(QWidget *parent) : ScoringForm("PPCForm", LeaveMapPick, parent)
{
    buildLayout();
    connectWidgets();
}

void PPCForm::buildLayout()
{
    auto *form = named(new QVBoxLayout(this), "verticalLayout_4");

    QGroupBox *settings = groupBox(tr("Settings"), "groupBox");
    auto *settingsLayout = named(new QVBoxLayout(settings), "verticalLayout");
    auto *limits = named(new QGridLayout, "gridLayout");
    topEdit = lineEdit("topEdit");
    bottomEdit = lineEdit("bottomEdit");
    limits->addWidget(label(tr("Top:"), "label"), 0, 0);
    limits->addWidget(topEdit, 0, 1);
    limits->addWidget(label(tr("m"), "topUnits"), 0, 2);
    limits->addWidget(label(tr("Bottom:"), "label_2"), 1, 0);
    limits->addWidget(bottomEdit, 1, 1);
    limits->addWidget(label(tr("m"), "bottomUnits"), 1, 2);
    settingsLayout->addLayout(limits);
    auto *windowButtons = named(new QHBoxLayout, "horizontalLayout");
    faiButton = pushButton(tr("FAI"), "faiButton");
    upButton = named(new QToolButton, "upButton");
    upButton->setArrowType(Qt::UpArrow);
    upButton->setText(QStringLiteral("..."));
    downButton = named(new QToolButton, "downButton");
    downButton->setArrowType(Qt::DownArrow);
    downButton->setText(QStringLiteral("..."));
    windowButtons->addItem(horizontalSpacer());
    windowButtons->addWidget(faiButton);
    windowButtons->addWidget(upButton);
    windowButtons->addWidget(downButton);
    windowButtons->addItem(horizontalSpacer());
    settingsLayout->addLayout(windowButtons);
    form->addWidget(settings);

    QGroupBox *lane = groupBox(tr("Designated lane"), "groupBox_3");
    auto *laneLayout = named(new QVBoxLayout(lane), "verticalLayout_2");
    drawLaneCheck = named(new QCheckBox(tr("Draw lane")), "drawLaneCheck");
    laneLayout->addWidget(drawLaneCheck);
    auto *endRow = named(new QHBoxLayout, "horizontalLayout_3");
    auto *end = named(new QGridLayout, "gridLayout_3");
    label_3 = label(tr("Latitude:"), "label_3");
    label_4 = label(tr("Longitude:"), "label_4");
    endLatitudeEdit = lineEdit("endLatitudeEdit");
    endLongitudeEdit = lineEdit("endLongitudeEdit");
    latUnits = label(tr("deg"), "latUnits");
    lonUnits = label(tr("deg"), "lonUnits");
    end->addWidget(label_3, 0, 0);
    end->addWidget(endLatitudeEdit, 0, 1);
    end->addWidget(latUnits, 0, 2);
    end->addWidget(label_4, 1, 0);
    end->addWidget(endLongitudeEdit, 1, 1);
    end->addWidget(lonUnits, 1, 2);
    endRow->addLayout(end);
    endGlobeButton = globeButton("endGlobeButton");
    endRow->addWidget(endGlobeButton);
    laneLayout->addLayout(endRow);
    form->addWidget(lane);

    QGroupBox *results = groupBox(tr("Results"), "groupBox_2");
    auto *resultGrid = named(new QGridLayout(results), "gridLayout_2");
    timeButton = named(new QRadioButton(tr("Time:")), "timeButton");
    timeButton->setChecked(true);
    distanceButton = named(new QRadioButton(tr("Distance:")), "distanceButton");
    hSpeedButton = named(new QRadioButton(tr("H. Speed:")), "hSpeedButton");
    timeEdit = lineEdit("timeEdit", true);
    distanceEdit = lineEdit("distanceEdit", true);
    horizontalSpeedEdit = lineEdit("horizontalSpeedEdit", true);
    distanceUnits = label(tr("km"), "distanceUnits");
    horizontalSpeedUnits = label(tr("km/h"), "horizontalSpeedUnits");
    resultGrid->addWidget(timeButton, 0, 0);
    resultGrid->addWidget(timeEdit, 0, 1);
    resultGrid->addWidget(label(tr("s"), "timeUnits"), 0, 2);
    resultGrid->addWidget(distanceButton, 1, 0);
    resultGrid->addWidget(distanceEdit, 1, 1);
    resultGrid->addWidget(distanceUnits, 1, 2);
    resultGrid->addWidget(hSpeedButton, 2, 0);
    resultGrid->addWidget(horizontalSpeedEdit, 2, 1);
    resultGrid->addWidget(horizontalSpeedUnits, 2, 2);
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

void PPCForm::connectWidgets()
{
    connect(faiButton, &QPushButton::clicked, this, &PPCForm::onFAIButtonClicked);
    connect(upButton, &QToolButton::clicked, this, &PPCForm::onUpButtonClicked);
    connect(downButton, &QToolButton::clicked, this, &PPCForm::onDownButtonClicked);
    for (QLineEdit *edit : {topEdit, bottomEdit, endLatitudeEdit, endLongitudeEdit})
        connect(edit, &QLineEdit::editingFinished, this, &PPCForm::onApplyButtonClicked);
    connect(drawLaneCheck, &QCheckBox::clicked, this, &PPCForm::onApplyButtonClicked);
    connect(endGlobeButton, &QToolButton::clicked, this, &PPCForm::onEndButtonClicked);
    for (QRadioButton *radio : {timeButton, distanceButton, hSpeedButton})
        connect(radio, &QRadioButton::clicked, this, &PPCForm::onModeChanged);
    connect(actualButton, &QPushButton::clicked, this, &PPCForm::onActualButtonClicked);
    connect(optimalButton, &QPushButton::clicked, this, &PPCForm::onOptimalButtonClicked);
    connect(optimizeButton, &QPushButton::clicked, this, &PPCForm::onOptimizeButtonClicked);
    connect(ppcButton, &QPushButton::clicked, this, &PPCForm::onPpcButtonClicked);
}

PPCScoring *PPCForm::method() const
{
    return methodAt<PPCScoring>(ScoringDiscipline::PPC);
}

void PPCForm::updateView()
{
    if (!mainWindow)
        return;
    const PPCScoring *ppc = method();
    actualButton->setChecked(!scoringOptimal());
    optimalButton->setChecked(scoringOptimal());
    bottomEdit->setText(generalText(ppc->bottom()));
    topEdit->setText(generalText(ppc->top()));

    const UnitSystem units = ppc->unitSystem();
    distanceUnits->setText(units == Imperial ? tr("mi") : tr("km"));
    horizontalSpeedUnits->setText(units == Imperial ? tr("mph") : tr("km/h"));
    const WindowCrossings crossings = ppc->crossings(ppc->scoredTrack());
    if (crossings.found) {
        const WindowResult result = windowResult(crossings, mainWindow->windAdjustment());
        timeEdit->setText(generalText(result.time));
        distanceEdit->setText(generalText(displayLongDistance(result.distance, units)));
        horizontalSpeedEdit->setText(generalText(result.speed * speedFactor(units)));
        actualButton->setEnabled(true);
        optimizeButton->setEnabled(true);
    } else {
        for (QLineEdit *edit : {timeEdit, distanceEdit, horizontalSpeedEdit})
            edit->setText(tr("n/a"));
        // While the optimal trajectory is scored, the way back to the actual track stays open.
        actualButton->setEnabled(scoringOptimal());
        optimalButton->setEnabled(false);
        optimizeButton->setEnabled(false);
    }
    ppcButton->setEnabled(crossings.found);

    drawLaneCheck->setChecked(ppc->drawLane());
    endLatitudeEdit->setText(fixedText(ppc->endLatitude(), 7));
    endLongitudeEdit->setText(fixedText(ppc->endLongitude(), 7));
    for (QWidget *w : std::initializer_list<QWidget *>{label_3, label_4, endLatitudeEdit, endLongitudeEdit,
                                                       latUnits, lonUnits, endGlobeButton})
        w->setEnabled(ppc->drawLane());
}

void PPCForm::onFAIButtonClicked()
{
    method()->setWindowLimits(faiBottom, faiTop);
}

void PPCForm::onUpButtonClicked()
{
    PPCScoring *ppc = method();
    ppc->setWindowLimits(ppc->bottom() + windowStep, ppc->top() + windowStep);
}

void PPCForm::onDownButtonClicked()
{
    PPCScoring *ppc = method();
    ppc->setWindowLimits(ppc->bottom() - windowStep, ppc->top() - windowStep);
}

void PPCForm::onApplyButtonClicked()
{
    // Every value is read before the first setter refreshes the form from the method.
    const double bottom = number(bottomEdit);
    const double top = number(topEdit);
    const bool drawLane = drawLaneCheck->isChecked();
    const double lat = number(endLatitudeEdit);
    const double lon = number(endLongitudeEdit);
    PPCScoring *ppc = method();
    ppc->setWindowLimits(bottom, top);
    ppc->setLaneDrawn(drawLane);
    ppc->setLaneEnd(lat, lon);
    returnFocus();
}

void PPCForm::onEndButtonClicked()
{
    pickOnMap(MainWindow::MapPickPoint);
}

void PPCForm::onModeChanged()
{
    if (timeButton->isChecked())
        method()->setMeasure(PPCScoring::MeasureTime);
    else if (distanceButton->isChecked())
        method()->setMeasure(PPCScoring::MeasureDistance);
    else
        method()->setMeasure(PPCScoring::MeasureSpeed);
}

void PPCForm::onActualButtonClicked()
{
    mainWindow->setScoredTrack(MainWindow::ActualTrack);
}

void PPCForm::onOptimalButtonClicked()
{
    mainWindow->setScoredTrack(MainWindow::OptimalTrack);
}

void PPCForm::onOptimizeButtonClicked()
{
    method()->optimise();
    optimalButton->setEnabled(true);
    mainWindow->setScoredTrack(MainWindow::OptimalTrack);
}

// Always the competition window on the loaded track, whatever the form showed before.
void PPCForm::onPpcButtonClicked()
{
    if (mainWindow->sampleCount() == 0)
        return;
    faiButton->click();
    actualButton->click();
    LeagueEntry entry;
    if (method()->leagueEntry(entry))
        submitToLeague(mainWindow, entry);
}
