/*
 * Builds the controls for the window, the lane and the measure and keeps them in step with the
 * scoring method, which holds the values. A user's edit goes to the method's setters; the
 * resulting signal refreshes the form, and updateView writes the method's values back into the
 * controls. The results are not stored: each refresh derives them from the window crossings of the
 * scored track.
 */
#include "scoring/ppcform.h"

#include "scoring/formbuilder.h"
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

// The widgets have to exist before connectWidgets uses their pointers, so the layout is built
// first.
PPCForm::PPCForm(QWidget *parent) : ScoringForm("PPCForm", LeaveMapPick, parent)
{
    buildLayout();
    connectWidgets();
}

// Labels whose text or enabled state changes later are kept in members for updateView; the others
// are created in place and not referred to again.
void PPCForm::buildLayout()
{
    auto *form = named(new QVBoxLayout(this), "verticalLayout_4");

    QGroupBox *settings = groupBox(tr("Settings"), "groupBox");
    auto *settingsLayout = named(new QVBoxLayout(settings), "verticalLayout");
    auto *limits = named(new QGridLayout, "gridLayout");
    topEdit = lineEdit("topEdit");
    bottomEdit = lineEdit("bottomEdit");
    addRows(limits, {{label(tr("Top:"), "label"), topEdit, label(tr("m"), "topUnits")},
                     {label(tr("Bottom:"), "label_2"), bottomEdit, label(tr("m"), "bottomUnits")}});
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
    addRows(end, {{label_3, endLatitudeEdit, latUnits}, {label_4, endLongitudeEdit, lonUnits}});
    endRow->addLayout(end);
    endGlobeButton = globeButton("endGlobeButton");
    endRow->addWidget(endGlobeButton);
    laneLayout->addLayout(endRow);
    form->addWidget(lane);

    QGroupBox *results = groupBox(tr("Results"), "groupBox_2");
    auto *resultGrid = named(new QGridLayout(results), "gridLayout_2");
    timeButton = named(new QRadioButton(tr("Time:")), "timeButton");
    // Agrees with the method's initial measure, MeasureTime. updateView does not set the radio
    // buttons, so the two have to start out equal.
    timeButton->setChecked(true);
    distanceButton = named(new QRadioButton(tr("Distance:")), "distanceButton");
    hSpeedButton = named(new QRadioButton(tr("H. Speed:")), "hSpeedButton");
    timeEdit = lineEdit("timeEdit", true);
    distanceEdit = lineEdit("distanceEdit", true);
    horizontalSpeedEdit = lineEdit("horizontalSpeedEdit", true);
    distanceUnits = label(tr("km"), "distanceUnits");
    horizontalSpeedUnits = label(tr("km/h"), "horizontalSpeedUnits");
    addRows(resultGrid, {{timeButton, timeEdit, label(tr("s"), "timeUnits")},
                         {distanceButton, distanceEdit, distanceUnits},
                         {hSpeedButton, horizontalSpeedEdit, horizontalSpeedUnits}});
    form->addWidget(results);

    addTrackButtons(form, false);
    ppcButton = pushButton(tr("Submit to PPC"), "ppcButton", false);
    form->addWidget(ppcButton);
    form->addItem(verticalSpacer());
}

void PPCForm::connectWidgets()
{
    connect(faiButton, &QPushButton::clicked, this, &PPCForm::onFAIButtonClicked);
    connect(upButton, &QToolButton::clicked, this, &PPCForm::onUpButtonClicked);
    connect(downButton, &QToolButton::clicked, this, &PPCForm::onDownButtonClicked);
    // editingFinished comes on Return and on loss of focus, so leaving a field is enough to apply
    // it. All four fields share one slot, which applies the form as a whole.
    for (QLineEdit *edit : {topEdit, bottomEdit, endLatitudeEdit, endLongitudeEdit})
        connect(edit, &QLineEdit::editingFinished, this, &PPCForm::onApplyButtonClicked);
    // clicked, unlike toggled, is not emitted by setChecked, so updateView can set the box without
    // starting another apply.
    connect(drawLaneCheck, &QCheckBox::clicked, this, &PPCForm::onApplyButtonClicked);
    connect(endGlobeButton, &QToolButton::clicked, this, &PPCForm::onEndButtonClicked);
    for (QRadioButton *radio : {timeButton, distanceButton, hSpeedButton})
        connect(radio, &QRadioButton::clicked, this, &PPCForm::onModeChanged);
    connect(optimizeButton, &QPushButton::clicked, this, &PPCForm::onOptimizeButtonClicked);
    connect(ppcButton, &QPushButton::clicked, this, &PPCForm::onPpcButtonClicked);
}

PPCScoring *PPCForm::method() const
{
    return methodAt<PPCScoring>(ScoringDiscipline::PPC);
}

void PPCForm::updateView()
{
    // The wind setting below is read through mainWindow, so without one there is nothing to show.
    if (!mainWindow)
        return;
    const PPCScoring *ppc = method();
    showScoredTrack();
    // onApplyButtonClicked reads all the fields back, whichever was edited. A limit shown rounded
    // here would therefore become the stored limit after an edit of, say, the latitude.
    bottomEdit->setText(exactText(ppc->bottom()));
    topEdit->setText(exactText(ppc->top()));

    const UnitSystem units = ppc->unitSystem();
    distanceUnits->setText(units == Imperial ? tr("mi") : tr("km"));
    horizontalSpeedUnits->setText(units == Imperial ? tr("mph") : tr("km/h"));
    const WindowCrossings crossings = ppc->crossings(ppc->scoredTrack());
    if (crossings.found) {
        const WindowResult result = windowResult(crossings, mainWindow->windAdjustment());
        timeEdit->setText(resultText(result.time));
        // Units are converted for the display only; the league entry takes the distance from
        // windowResult as it is.
        distanceEdit->setText(resultText(displayLongDistance(result.distance, units)));
        horizontalSpeedEdit->setText(resultText(result.speed * speedFactor(units)));
    } else {
        // Replaces the figures of an earlier track or window, which would otherwise stay on
        // screen.
        for (QLineEdit *edit : {timeEdit, distanceEdit, horizontalSpeedEdit})
            edit->setText(tr("n/a"));
    }
    offerTrackButtons(crossings.found);
    // The button follows the scored track. leagueEntry searches the loaded track itself and can
    // still return false.
    ppcButton->setEnabled(crossings.found);

    drawLaneCheck->setChecked(ppc->drawLane());
    // Seven decimals of a degree resolve about 1 cm on the ground, so reading the text back hardly
    // moves the lane's end.
    endLatitudeEdit->setText(fixedText(ppc->endLatitude(), 7));
    endLongitudeEdit->setText(fixedText(ppc->endLongitude(), 7));
    // Only the controls are disabled; the end point stays in the method, so it is there again when
    // the lane is switched back on.
    for (QWidget *w : std::initializer_list<QWidget *>{label_3, label_4, endLatitudeEdit, endLongitudeEdit,
                                                       latUnits, lonUnits, endGlobeButton})
        w->setEnabled(ppc->drawLane());
}

void PPCForm::onFAIButtonClicked()
{
    // The bottom comes first in setWindowLimits. Both arguments are doubles, so swapping them
    // would still compile.
    method()->setWindowLimits(faiBottom, faiTop);
}

// Both limits move by the same step, so the height of the window is kept: 1500 to 2500 becomes
// 1510 to 2510, still 1000 m.
void PPCForm::onUpButtonClicked()
{
    PPCScoring *ppc = method();
    ppc->setWindowLimits(ppc->bottom() + windowStep, ppc->top() + windowStep);
}

void PPCForm::onDownButtonClicked()
{
    // Starts from the method's limits, not from the text in the fields.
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
    // Each setter emits its own scoringChanged, so listeners are called three times and the first
    // two calls see the new window with an older lane.
    ppc->setWindowLimits(bottom, top);
    ppc->setLaneDrawn(drawLane);
    ppc->setLaneEnd(lat, lon);
    returnFocus();
}

// Only starts the pick. The chosen position reaches PPCScoring::takeMapPosition, which accepts it
// while the map is in MapPickPoint mode.
void PPCForm::onEndButtonClicked()
{
    pickOnMap(MainWindow::MapPickPoint);
}

void PPCForm::onModeChanged()
{
    // The buttons share one group box, so Qt unchecks the others when one is clicked; the last
    // branch therefore stands for the horizontal speed.
    if (timeButton->isChecked())
        method()->setMeasure(PPCScoring::MeasureTime);
    else if (distanceButton->isChecked())
        method()->setMeasure(PPCScoring::MeasureDistance);
    else
        method()->setMeasure(PPCScoring::MeasureSpeed);
}

void PPCForm::onOptimizeButtonClicked()
{
    optimiseAndScoreOptimal(method(), true);
}

void PPCForm::onPpcButtonClicked()
{
    // The entry is computed when the callback runs, not when it is handed over, so it carries the
    // limits in force at that moment.
    submitCompetitionWindow(faiButton, [this](LeagueEntry &entry) { return method()->leagueEntry(entry); });
}
