// File > Preferences: the dialog is filled from the window's state and, on OK, every changed
// value is taken back in a fixed order, each step announcing what depends on it.
#include "app/mainwindow.h"

#include "app/configdialog.h"
#include "plot/dataplot.h"
#include "plot/plotvalue.h"
#include "track/trackpipeline.h"

#include <QDir>
#include <QMessageBox>

namespace {

// Sets field to value when they differ; whether it did.
template <typename T> bool take(T &field, const T &value)
{
    // The comparison is exact, so even the smallest difference in a number counts as a change.
    if (field == value)
        return false;
    field = value;
    return true;
}

// The plot table into the plot values; whether anything changed.
bool takePlotValues(const ConfigDialog &dialog, const QVector<PlotValue *> &values)
{
    // Row n of the dialog's table belongs to values[n], since the dialog was built from this same
    // list. The |= always runs its right side, so every field is taken even after one has changed;
    // a short-circuiting || would stop storing at the first difference.
    bool changed = false;
    for (int row = 0; row < values.size(); ++row) {
        PlotValue *value = values[row];
        // A colour without a name selects nothing in the table: the value keeps its own.
        const QColor color = dialog.plotColor(row);
        if (color.isValid())
            changed |= take(value->color, color);
        changed |= take(value->minimum, dialog.plotMinimum(row));
        changed |= take(value->maximum, dialog.plotMaximum(row));
        changed |= take(value->useMinimum, dialog.plotUseMinimum(row));
        changed |= take(value->useMaximum, dialog.plotUseMaximum(row));
    }
    return changed;
}

} // namespace

// Nothing in the window is touched until the dialog is accepted, so Cancel needs no undo.
// Afterwards each setter compares with the present state and signals for itself, which means that
// one OK can emit dataChanged several times.
void MainWindow::editPreferences()
{
    ConfigDialog dialog(m_plot->yAxisValues(), this);
    dialog.setUnitSystem(m_unitSystem);
    dialog.setNumber(ConfigDialog::Mass, m_pipeline.mass);
    dialog.setNumber(ConfigDialog::PlanformArea, m_pipeline.planformArea);
    dialog.setNumber(ConfigDialog::MinDrag, m_minDrag);
    dialog.setNumber(ConfigDialog::MinLift, m_minLift);
    dialog.setNumber(ConfigDialog::MaxLift, m_maxLift);
    dialog.setNumber(ConfigDialog::MaxLD, m_maxLD);
    dialog.setSimulationTime(m_simulationTime);
    dialog.setNumber(ConfigDialog::LineThickness, m_lineThickness);
    dialog.setWind({m_pipeline.windE, m_pipeline.windN}, m_unitSystem);
    dialog.setGroundReference(m_pipeline.groundReference);
    dialog.setNumber(ConfigDialog::FixedReference, m_pipeline.fixedReference);
    dialog.setUseDatabase(m_useDatabase);
    dialog.setDatabasePath(m_databasePath);
    if (dialog.exec() != QDialog::Accepted)
        return;

    setUnitSystem(dialog.unitSystem());
    setMassAndPlanformArea(dialog.number(ConfigDialog::Mass), dialog.number(ConfigDialog::PlanformArea));
    setDragPolar(dialog.number(ConfigDialog::MinDrag), dialog.number(ConfigDialog::MinLift),
                 dialog.number(ConfigDialog::MaxLift), dialog.number(ConfigDialog::MaxLD));
    setSimulationTime(dialog.simulationTime());
    const bool plotsChanged = takePlotValues(dialog, m_plot->yAxisValues());
    const double lineThickness = dialog.number(ConfigDialog::LineThickness);
    // setLineThickness emits dataChanged itself, and that also covers altered plot values. With a
    // new thickness and a new colour there is one signal from this step, not two; with the colour
    // alone, the else branch sends it.
    if (lineThickness != m_lineThickness)
        setLineThickness(lineThickness);
    else if (plotsChanged)
        emit dataChanged();
    const WindVector wind = dialog.wind();
    setDefaultWind(wind.east, wind.north);
    setGroundReference(dialog.groundReference(), dialog.number(ConfigDialog::FixedReference));
    setUseDatabase(dialog.useDatabase());
    // Last, because it can fail: if the folder is refused, the other preferences have already been
    // taken and stay.
    setDatabasePath(dialog.databasePath());
}

void MainWindow::setUnitSystem(UnitSystem system)
{
    if (take(m_unitSystem, system))
        emit dataChanged();
}

void MainWindow::setMassAndPlanformArea(double mass, double planformArea)
{
    // Either value alone is enough to go on. Both are stored before anything is computed, so no
    // track is worked out from a new mass and an old area.
    if (mass == m_pipeline.mass && planformArea == m_pipeline.planformArea)
        return;
    m_pipeline.mass = mass;
    m_pipeline.planformArea = planformArea;
    // The aerodynamic values are kept in the tracks, so the loaded track and the other shown ones
    // are all recomputed before the signal lets the views redraw.
    computeAero(m_track, m_pipeline);
    for (TrackData &shown : m_shownTracks)
        computeAero(shown, m_pipeline);
    emit dataChanged();
}

void MainWindow::setDragPolar(double minDrag, double minLift, double maxLift, double maxLD)
{
    // Bitwise | : all four are taken.
    if (take(m_minDrag, minDrag) | take(m_minLift, minLift) | take(m_maxLift, maxLift) | take(m_maxLD, maxLD))
        emit dataChanged();
}

void MainWindow::setSimulationTime(int seconds)
{
    m_simulationTime = seconds;
}

void MainWindow::setLineThickness(double width)
{
    if (take(m_lineThickness, width))
        emit dataChanged();
}

void MainWindow::setDefaultWind(double east, double north)
{
    // Again | and not ||: if both components differ, || would store the east one and leave the
    // north one at its old value.
    if (take(m_pipeline.windE, east) | take(m_pipeline.windN, north))
        emit dataChanged();
}

// Only stored, with no signal: m_pipeline is handed to the store with the next import or load, and
// the track on show is left as it is.
void MainWindow::setGroundReference(int reference, double fixedReference)
{
    m_pipeline.groundReference = reference;
    m_pipeline.fixedReference = fixedReference;
}

void MainWindow::setUseDatabase(bool use)
{
    m_useDatabase = use;
}

void MainWindow::setDatabasePath(const QString &path)
{
    if (path == m_databasePath)
        return;
    // A folder that cannot hold a logbook is refused; the logbook open now stays.
    const StoreResult opened = m_store.openDatabase(path);
    // Success is judged by the store's state, not by the messages, because an open that worked may
    // bring messages too; those are shown further down. On refusal m_databasePath is left alone,
    // so the preferences go on naming the old folder.
    if (!m_store.isOpen() || m_store.basePath() != path) {
        // Only the first message is used as the reason, and an empty path gets a text of its own
        // that needs none.
        const QString reason = opened.messages.isEmpty() ? QString() : opened.messages.first().text;
        const QString text =
            path.isEmpty()
                ? tr("No logbook folder was given.")
                : tr("Couldn't open a logbook in %1: %2.").arg(QDir::toNativeSeparators(path), reason);
        QMessageBox::critical(
            this, tr("Failed to open database"),
            text + QLatin1Char('\n') +
                tr("The logbook in %1 stays open.").arg(QDir::toNativeSeparators(m_databasePath)));
        return;
    }
    showMessages(opened.messages);
    // Set before the signal, so that a slot asking for the path already gets the new one.
    m_databasePath = path;
    emit databaseChanged();
}
