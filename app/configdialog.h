#pragma once

#include "track/trackwind.h"
#include "track/unitsystem.h"

#include <QDialog>
#include <QVector>

class ColorComboBox;
class PlotValue;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;

// The preferences: units and logbook folder, import references and default wind, the
// aerodynamic parameters and the appearance of the plot values. The main window fills it,
// runs it and takes the values back; the dialog itself stores only its own geometry.
//
// A number is shown with six significant digits. Read back from a field whose text is still
// the one shown, it is the value that was set, not the rounded text, so that OK without an
// edit changes nothing. Each number field takes numbers of a sensible range only; a field
// holding anything else is marked, and reads back the value that was set.
class ConfigDialog : public QDialog
{
    Q_OBJECT

public:
    // The plot table has one row per value, in this order; the values are read, never written.
    explicit ConfigDialog(const QVector<PlotValue *> &plotValues, QWidget *parent = nullptr);
    ~ConfigDialog() override;

    // The plain number fields: the fixed ground elevation (m), mass (kg), planform area (m^2),
    // the drag polar and the line thickness (pixels).
    enum NumberField {
        FixedReference,
        Mass,
        PlanformArea,
        MinLift,
        MaxLift,
        MinDrag,
        MaxLD,
        LineThickness,
        NumberFieldCount
    };
    void setNumber(NumberField field, double value);
    double number(NumberField field) const;

    void setUnitSystem(UnitSystem system);
    UnitSystem unitSystem() const;
    void setDatabasePath(const QString &path);
    QString databasePath() const;

    // 0 automatic, anything else fixed; reads back 0 or 1.
    void setGroundReference(int reference);
    int groundReference() const;
    // The wind towards east and north (m/s), shown as its speed in km/h or mph and the
    // direction it blows from; read back in the unit it was shown in.
    void setWind(const WindVector &wind, UnitSystem unitSystem);
    WindVector wind() const;
    void setUseDatabase(bool use);
    bool useDatabase() const;

    void setSimulationTime(int seconds);
    int simulationTime() const;

    // Row `row` of the plot table. The colour is invalid while no named colour is selected;
    // the limits are in base units (the shown numbers divided by the chosen system's factor).
    QColor plotColor(int row) const;
    double plotMinimum(int row) const;
    double plotMaximum(int row) const;
    bool plotUseMinimum(int row) const;
    bool plotUseMaximum(int row) const;

public slots:
    void browseLogbookFolder();
    void restoreDefaults();
    void changePage(QListWidgetItem *current, QListWidgetItem *previous);
    // (Re)fills the plot table from the plot values in the units chosen in unitsCombo.
    void updatePlots();
    // The fixed reference can be edited only while Fixed is chosen.
    void updateReference();

private:
    QWidget *createGeneralPage();
    QWidget *createImportPage();
    QWidget *createAerodynamicsPage();
    QWidget *createPlotsPage();
    // Sets the plot table's columns to their contents and widens the dialog, within its
    // screen, until the table shows all of them.
    void fitPlotsPage();
    // A limit shows its number while its box is ticked and is empty while it is not.
    void onPlotItemChanged(QTableWidgetItem *item);
    QLineEdit *numberEdit(NumberField field, const QString &objectName);
    ColorComboBox *colorBox(int row) const;
    double limitOf(const QTableWidgetItem *item) const;

    QVector<PlotValue *> m_plotValues;
    WindVector m_wind;
    double m_windFactor = 1;

    QLineEdit *m_numbers[NumberFieldCount] = {};
    QListWidget *m_contents = nullptr;
    QStackedWidget *m_pages = nullptr;
    QComboBox *m_units = nullptr;
    QLineEdit *m_logbookFolder = nullptr;
    QRadioButton *m_autoReference = nullptr;
    QRadioButton *m_fixedReference = nullptr;
    QLabel *m_fixedReferenceUnits = nullptr;
    QLineEdit *m_windSpeed = nullptr;
    QLabel *m_windUnits = nullptr;
    QLineEdit *m_windDirection = nullptr;
    QRadioButton *m_useLogbook = nullptr;
    QRadioButton *m_dontUseLogbook = nullptr;
    QSpinBox *m_simTime = nullptr;
    QTableWidget *m_plotTable = nullptr;
};
