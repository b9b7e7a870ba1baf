/*
 * Shows a performance run's time span and the results measured over it, and lets the user change
 * the span. The two time edits are the form's input: finishing either one writes both times to the
 * scoring method, while updateView carries the method's values back into the edits. The button
 * hands the method's league entry on for submission and is enabled only while the start lies
 * before the end.
 */
#include "scoring/performanceform.h"

#include "scoring/formbuilder.h"
#include "scoring/leagueentry.h"
#include "scoring/performancescoring.h"
#include "scoring/scoringtext.h"

#include <QBoxLayout>
#include <QGridLayout>

using namespace FormBuilder;

namespace {

// text and units are untranslated strings marked with QT_TR_NOOP; rowsBox translates them as it
// builds the labels, so both must stay literals that the translation tools can find.
struct Row
{
    const char *labelName;
    const char *text;
    QLineEdit *edit;
    const char *unitsName;
    const char *units;
};

// A group box with one row per value: label, edit, unit label.
QGroupBox *rowsBox(const QString &title, const char *boxName, const char *gridName,
                   std::initializer_list<Row> rows)
{
    QGroupBox *box = groupBox(title, boxName);
    auto *grid = named(new QGridLayout(box), gridName);
    QVector<GridRow> gridRows;
    for (const Row &row : rows)
        gridRows.append({label(PerformanceForm::tr(row.text), row.labelName), row.edit,
                         label(PerformanceForm::tr(row.units), row.unitsName)});
    addRows(grid, gridRows);
    return box;
}

} // namespace

PerformanceForm::PerformanceForm(QWidget *parent) : ScoringForm("PerformanceForm", ReturnToMainWindow, parent)
{
    // Must come first: the connections below use the edits and the button it creates.
    buildLayout();
    // editingFinished also fires when an edit loses the focus, so the span can be applied again
    // with unchanged text.
    for (QLineEdit *edit : {startEdit, endEdit})
        connect(edit, &QLineEdit::editingFinished, this, &PerformanceForm::onApplyButtonClicked);
    connect(ppcButton, &QPushButton::clicked, this, &PerformanceForm::onPpcButtonClicked);
}

void PerformanceForm::buildLayout()
{
    // The edits are created before the rows because each Row copies the pointer it is given.
    startEdit = lineEdit("startEdit");
    endEdit = lineEdit("endEdit");
    startLatEdit = lineEdit("startLatEdit", true);
    startLonEdit = lineEdit("startLonEdit", true);
    startElevEdit = lineEdit("startElevEdit", true);
    endLatEdit = lineEdit("endLatEdit", true);
    endLonEdit = lineEdit("endLonEdit", true);
    endElevEdit = lineEdit("endElevEdit", true);
    timeEdit = lineEdit("timeEdit", true);
    vDistanceEdit = lineEdit("vDistanceEdit", true);
    hDistanceEdit = lineEdit("hDistanceEdit", true);

    auto *form = named(new QVBoxLayout(this), "verticalLayout");
    form->addWidget(rowsBox(tr("Settings"), "groupBox", "gridLayout",
                            {{"label", QT_TR_NOOP("Start time:"), startEdit, "topUnits", QT_TR_NOOP("s")},
                             {"label_2", QT_TR_NOOP("End time:"), endEdit, "bottomUnits", QT_TR_NOOP("s")}}));
    form->addWidget(
        rowsBox(tr("Start"), "groupBox_3", "gridLayout_3",
                {{"label_6", QT_TR_NOOP("Latitude:"), startLatEdit, "label_12", QT_TR_NOOP("deg")},
                 {"label_7", QT_TR_NOOP("Longitude:"), startLonEdit, "label_13", QT_TR_NOOP("deg")},
                 {"label_8", QT_TR_NOOP("Altitude:"), startElevEdit, "label_14", QT_TR_NOOP("m")}}));
    form->addWidget(
        rowsBox(tr("End"), "groupBox_4", "gridLayout_4",
                {{"label_9", QT_TR_NOOP("Latitude:"), endLatEdit, "label_15", QT_TR_NOOP("deg")},
                 {"label_10", QT_TR_NOOP("Longitude:"), endLonEdit, "label_16", QT_TR_NOOP("deg")},
                 {"label_11", QT_TR_NOOP("Altitude:"), endElevEdit, "label_17", QT_TR_NOOP("m")}}));
    form->addWidget(
        rowsBox(tr("Results"), "groupBox_2", "gridLayout_2",
                {{"label_4", QT_TR_NOOP("Time of fall:"), timeEdit, "distanceUnits", QT_TR_NOOP("s")},
                 {"label_3", QT_TR_NOOP("Distance of fall:"), vDistanceEdit, "timeUnits", QT_TR_NOOP("m")},
                 {"label_5", QT_TR_NOOP("Distance of flight:"), hDistanceEdit, "horizontalSpeedUnits",
                  QT_TR_NOOP("m")}}));
    ppcButton = pushButton(tr("Submit to PPC"), "ppcButton", false);
    form->addWidget(ppcButton);
    form->addItem(verticalSpacer());
}

PerformanceScoring *PerformanceForm::method() const
{
    return methodAt<PerformanceScoring>(ScoringDiscipline::Performance);
}

// Metres and seconds in every unit system, as the records are kept.
void PerformanceForm::updateView()
{
    // Without a window or samples there is nothing to measure, and the edits keep their earlier
    // text.
    if (!mainWindow || mainWindow->sampleCount() == 0)
        return;
    const PerformanceScoring *performance = method();
    // onApplyButtonClicked parses these two texts again, even when only the focus moved, so
    // rounding them here could shift the stored span without an edit.
    startEdit->setText(exactText(performance->startTime()));
    endEdit->setText(exactText(performance->endTime()));
    const PerformanceSpan span = performance->span();
    timeEdit->setText(fixedText(span.time, 3));
    vDistanceEdit->setText(fixedText(span.verticalDistance, 3));
    hDistanceEdit->setText(fixedText(span.horizontalDistance, 3));
    // Seven decimals of a degree of latitude resolve about 1 cm (1e-7 * 111 km); the three
    // decimals of the elevation resolve 1 mm.
    startLatEdit->setText(fixedText(span.start.lat, 7));
    startLonEdit->setText(fixedText(span.start.lon, 7));
    startElevEdit->setText(fixedText(span.start.elevation, 3));
    endLatEdit->setText(fixedText(span.end.lat, 7));
    endLonEdit->setText(fixedText(span.end.lon, 7));
    endElevEdit->setText(fixedText(span.end.elevation, 3));
}

// Reads both edits whichever one was finished, since the method takes the span as a pair. A
// reversed or empty span is still stored, but it disables the button: 5 to 5 fails start < end
// just as 8 to 5 does.
void PerformanceForm::onApplyButtonClicked()
{
    const double start = number(startEdit);
    const double end = number(endEdit);
    method()->setTimeSpan(start, end);
    ppcButton->setEnabled(start < end);
    returnFocus();
}

void PerformanceForm::onPpcButtonClicked()
{
    LeagueEntry entry;
    // The method fills entry and tells by its return value whether to go on; on false nothing is
    // submitted.
    if (method()->leagueEntry(entry))
        submitToLeague(mainWindow, entry);
}
