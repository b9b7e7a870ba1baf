/*
 * Builds the controls that the race forms share and moves values between them and the scoring
 * method. updateView copies the method's lane into the fields and ends in the derived form's
 * updateResult; a finished edit goes back through the method's setters. The method keeps lengths
 * in metres, so lengthFactor multiplies on the way to the fields and divides on the way back. A
 * derived form adds its rows to resultGrid() and then calls finishLayout() in its constructor.
 */
#include "scoring/wideopenform.h"

#include "scoring/formbuilder.h"
#include "scoring/scoringtext.h"
#include "scoring/wideopenscoring.h"

#include <QBoxLayout>
#include <QGridLayout>

using namespace FormBuilder;

WideOpenForm::WideOpenForm(const char *objectName, ScoringDiscipline discipline, QWidget *parent)
    : ScoringForm(objectName, LeaveMapPick, parent), m_discipline(discipline)
{
    // Has to come before the connections, because it creates the widgets they use.
    buildLayout();
    // Finishing an edit in one field applies all six. The signal comes on Return and also when the
    // field loses the focus.
    for (QLineEdit *edit :
         {endLatitudeEdit, endLongitudeEdit, bearingEdit, bottomEdit, laneWidthEdit, laneLengthEdit})
        connect(edit, &QLineEdit::editingFinished, this, &WideOpenForm::onApplyButtonClicked);
    connect(startGlobeButton, &QToolButton::clicked, this, &WideOpenForm::onStartButtonClicked);
    connect(endGlobeButton, &QToolButton::clicked, this, &WideOpenForm::onEndButtonClicked);
}

void WideOpenForm::buildLayout()
{
    m_layout = named(new QVBoxLayout(this), "verticalLayout");

    QGroupBox *reference = groupBox(tr("Reference point"), "groupBox");
    auto *referenceRow = named(new QHBoxLayout(reference), "horizontalLayout");
    // Created without a parent; addLayout below hands the grid over to the row.
    auto *position = named(new QGridLayout, "gridLayout");
    endLatitudeEdit = lineEdit("endLatitudeEdit");
    endLongitudeEdit = lineEdit("endLongitudeEdit");
    addRows(position, {{label(tr("Latitude:"), "label"), endLatitudeEdit, label(tr("deg"), "latUnits")},
                       {label(tr("Longitude:"), "label_2"), endLongitudeEdit, label(tr("deg"), "lonUnits")}});
    referenceRow->addLayout(position);
    // This button picks R itself, while startGlobeButton in the next box picks the direction from
    // R to the lane's start.
    endGlobeButton = globeButton("endGlobeButton");
    referenceRow->addWidget(endGlobeButton);
    m_layout->addWidget(reference);

    QGroupBox *direction = groupBox(tr("Lane direction"), "groupBox_3");
    auto *directionRow = named(new QHBoxLayout(direction), "horizontalLayout_2");
    bearingEdit = lineEdit("bearingEdit");
    directionRow->addWidget(label(tr("Bearing:"), "label_3"));
    directionRow->addWidget(bearingEdit);
    directionRow->addWidget(label(tr("deg"), "label_4"));
    startGlobeButton = globeButton("startGlobeButton");
    directionRow->addWidget(startGlobeButton);
    m_layout->addWidget(direction);

    QGroupBox *options = groupBox(tr("Options"), "groupBox_4");
    auto *optionGrid = named(new QGridLayout(options), "gridLayout_3");
    bottomEdit = lineEdit("bottomEdit");
    laneWidthEdit = lineEdit("laneWidthEdit");
    laneLengthEdit = lineEdit("laneLengthEdit");
    bottomUnits = label(tr("m"), "bottomUnits");
    laneWidthUnits = label(tr("m"), "laneWidthUnits");
    laneLengthUnits = label(tr("m"), "laneLengthUnits");
    addRows(optionGrid, {{label(tr("Bottom:"), "label_5"), bottomEdit, bottomUnits},
                         {label(tr("Lane width:"), "label_6"), laneWidthEdit, laneWidthUnits},
                         {label(tr("Lane length:"), "label_7"), laneLengthEdit, laneLengthUnits}});
    m_layout->addWidget(options);

    QGroupBox *results = groupBox(tr("Results"), "groupBox_2");
    // Stays empty here, for the derived form to fill.
    m_resultGrid = named(new QGridLayout(results), "gridLayout_2");
    m_layout->addWidget(results);
}

void WideOpenForm::finishLayout()
{
    // Items stack in the order they are added, so this has to follow buildLayout for the spacer to
    // end up below the boxes.
    m_layout->addItem(verticalSpacer());
}

WideOpenScoring *WideOpenForm::method() const
{
    // Looked up by discipline, so the shared code can drive a race through the base class without
    // knowing which one it is.
    return methodAt<WideOpenScoring>(m_discipline);
}

void WideOpenForm::updateView()
{
    if (!mainWindow || mainWindow->sampleCount() == 0)
        return;
    const WideOpenScoring *race = method();
    // Seven decimals of a degree are about 1 cm of latitude. onApplyButtonClicked reads these
    // texts back, so their precision is also that of the values it stores.
    endLatitudeEdit->setText(fixedText(race->endLatitude(), 7));
    endLongitudeEdit->setText(fixedText(race->endLongitude(), 7));
    bearingEdit->setText(fixedText(race->bearing(), 5));

    const UnitSystem units = race->unitSystem();
    const double u = lengthFactor(units);
    for (QLabel *unit : {bottomUnits, laneWidthUnits, laneLengthUnits})
        unit->setText(units == Imperial ? tr("ft") : tr("m"));
    // Lengths are shown in whole units: the 6000 ft bottom, held as 1828.8 m, reads 6000 in feet
    // and 1829 in metres.
    bottomEdit->setText(fixedText(race->bottom() * u, 0));
    laneWidthEdit->setText(fixedText(race->laneWidth() * u, 0));
    laneLengthEdit->setText(fixedText(race->laneLength() * u, 0));
    updateResult(units);
}

void WideOpenForm::onApplyButtonClicked()
{
    // Every edit is read before the first setter refreshes the form from the method.
    const double u = lengthFactor(method()->unitSystem());
    const double lat = number(endLatitudeEdit);
    const double lon = number(endLongitudeEdit);
    const double bearing = number(bearingEdit);
    // Back to metres: 6000 typed in feet becomes 6000 / 3.28084 = 1828.8.
    const double bottom = number(bottomEdit) / u;
    const double laneWidth = number(laneWidthEdit) / u;
    const double laneLength = number(laneLengthEdit) / u;
    WideOpenScoring *race = method();
    // Each setter emits scoringChanged, so listeners run five times, and until the last call they
    // see a lane that mixes new and old values.
    race->setReferencePoint(lat, lon);
    race->setBearing(bearing);
    race->setBottom(bottom);
    race->setLaneWidth(laneWidth);
    race->setLaneLength(laneLength);
    returnFocus();
}

void WideOpenForm::onStartButtonClicked()
{
    // Only the pick mode is chosen here; WideOpenScoring::takeMapPosition turns a position taken
    // in that mode into the bearing.
    pickOnMap(MainWindow::MapPickDirection);
}

void WideOpenForm::onEndButtonClicked()
{
    pickOnMap(MainWindow::MapPickPoint);
}
