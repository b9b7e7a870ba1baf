// The preferences dialog, driven through its own widgets as a user would, and what OK and
// Cancel do to the main window.
#include "app/colorcombobox.h"
#include "app/configdialog.h"
#include "app/mainwindow.h"
#include "app/settingskeys.h"
#include "logbooktesting.h"
#include "plot/dataplot.h"
#include "plot/plotvalue.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Opens the preferences dialog inside a live main window, edits its widgets and checks what OK or
// Cancel leaves in the window, its plot values and the stored settings. init() clears the settings
// before every case; a typical case then starts a window on a temporary logbook and hands
// runPreferences() a lambda, which runs while the modal dialog is open. The checks on the window
// come after the dialog has closed, with signal counts showing how often it announced a change.
// The row numbers index both the dialog's plot table and the plot's list of y-axis values, so they
// have to follow the order of that list.
enum PlotRow { ElevationRow = 0, VerticalSpeedRow = 1, DiveAngleRow = 4, AccMagnitudeRow = 22 };

// Searches the whole tree below the parent by object name and by type, where a base class such as
// QAbstractButton matches too. A name or type that does not match gives null, so renaming a widget
// in the dialog means renaming it here.
template <typename T> T *child(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}

// Every signal of the window that a preference may emit, counted.
struct SignalCounts
{
    // The spies count from the moment they are built, so create this after the window is started
    // and any track imported or shown; otherwise the signals of the setup are counted too.
    explicit SignalCounts(MainWindow *window)
        : data(window, &MainWindow::dataChanged), database(window, &MainWindow::databaseChanged),
          aero(window, &MainWindow::aeroChanged), loaded(window, &MainWindow::dataLoaded)
    {}
    QSignalSpy data, database, aero, loaded;
};

// A folder of its own as the working folder while it lives; the one before comes back even
// when a check fails, so that the next test starts where it should.
class InTemporaryWorkingFolder
{
public:
    // The old path has to be read before the constructor's body moves into the new folder, or
    // there would be nothing to go back to.
    InTemporaryWorkingFolder() : m_previous(QDir::currentPath())
    {
        // Kept for entered(), so that a test can stop when the change failed instead of looking
        // for stray files in a folder it never worked in.
        m_entered = QDir::setCurrent(m_folder.path());
    }
    // The body runs before the members are destroyed, so the process has left the folder by the
    // time QTemporaryDir removes it. Some systems refuse to remove a folder that is in use as the
    // working folder.
    ~InTemporaryWorkingFolder() { QDir::setCurrent(m_previous); }
    // A copy would set the working folder back a second time, whenever it happened to be
    // destroyed.
    InTemporaryWorkingFolder(const InTemporaryWorkingFolder &) = delete;
    InTemporaryWorkingFolder &operator=(const InTemporaryWorkingFolder &) = delete;

    bool entered() const { return m_entered; }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }
    // Whether anything of a logbook was made here.
    bool holdsALogbook() const
    {
        // The name filter lets through only an entry called Kestrova, the folder a logbook is made
        // in, so other files a test puts here do not count.
        return !QDir(m_folder.path()).entryList({QStringLiteral("Kestrova")}).isEmpty();
    }

private:
    QTemporaryDir m_folder;
    QString m_previous;
    bool m_entered = false;
};

} // namespace

// Qt Test runs each private slot as a case. A slot with a partner ending in _data runs once for
// every row of that partner, with init() and cleanup() around each run, so no row sees the window
// or settings of the one before.
class TestConfigDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesFollowTheList();
    void colorComboBoxSelectsExactNamedColours_data();
    void colorComboBoxSelectsExactNamedColours();
    void cancelChangesNothing();
    void okWithoutEditsChangesNothing();
    void unitSwitchRedisplaysLimits_data();
    void unitSwitchRedisplaysLimits();
    void windShownAndTakenInTheShownUnit_data();
    void windShownAndTakenInTheShownUnit();
    void groundReferenceButtonsEnableTheEdit();
    void newLogbookFolderOpensEmptyLogbook();
    void unusableLogbookFolderKeepsTheOpenLogbook_data();
    void unusableLogbookFolderKeepsTheOpenLogbook();
    void emptyStoredLogbookFolderMeansTheDefault();
    void browseButtonReplacesFolderOnlyWhenChosen_data();
    void browseButtonReplacesFolderOnlyWhenChosen();
    void defaultColoursKeepUnnamedColour();
    void massOrAreaRecomputesCoefficients_data();
    void massOrAreaRecomputesCoefficients();
    void okTakesEveryFieldAndCloseStoresIt();
    void invalidNumberKeepsTheOldValue_data();
    void invalidNumberKeepsTheOldValue();
    void geometryPersists();
    void plotsPageShowsWholeTable();
    void unsetLimitShowsEmpty();

private:
    // Starts a window on a fresh logbook, with the given "mainWindow" keys already stored.
    void startWindow(const QVariantMap &mainWindowKeys = {});
    // Opens File > Preferences, lets `edit` work on the dialog, then presses OK or Cancel.
    void runPreferences(const std::function<void(ConfigDialog *)> &edit, bool ok = true);
    // Hands out the plot's own object, not a copy: a test can set up a value through it before the
    // dialog opens and read the result afterwards. The pointer is good only while m_window lives.
    PlotValue *plotValue(int row) const { return m_window->dataPlot()->yAxisValues().at(row); }

    // The folder outlives the window that has its logbook open: cleanup() deletes the window
    // first, and the folder goes when the next init() replaces it or the test object ends.
    QScopedPointer<QTemporaryDir> m_logbook;
    // Null until a case starts a window; the colour combo box case never does.
    MainWindow *m_window = nullptr;
};

void TestConfigDialog::init()
{
    // The plot writes its values' settings when it is destroyed: start every case clean.
    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    settings.clear();
    // Replacing the pointer removes the folder of the case before, whose window cleanup() has
    // already deleted.
    m_logbook.reset(new QTemporaryDir);
}

void TestConfigDialog::cleanup()
{
    // Done here and not at the end of each test, because a failed check returns from the test
    // early. Deleting null does nothing, which covers the cases without a window.
    delete m_window;
    // Without this, a following case that starts no window would delete the same one twice.
    m_window = nullptr;
}

void TestConfigDialog::startWindow(const QVariantMap &mainWindowKeys)
{
    {
        // The inner scope ends this object, and so writes its keys out, before the window below is
        // built and takes its preferences from them.
        QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
        // Written before the caller's keys, so a caller that passes its own databasePath replaces
        // this one.
        settings.setValue(QStringLiteral("mainWindow/databasePath"), m_logbook->path());
        for (auto it = mainWindowKeys.cbegin(); it != mainWindowKeys.cend(); ++it)
            settings.setValue(QStringLiteral("mainWindow/") + it.key(), it.value());
    }
    m_window = new MainWindow;
}

// Triggering the action does not return until the dialog is closed, so the work on the dialog is
// queued first and runs from the dialog's own event loop. The checks after the trigger then see
// the window as OK or Cancel left it.
void TestConfigDialog::runPreferences(const std::function<void(ConfigDialog *)> &edit, bool ok)
{
    bool ran = false;
    // A zero timer fires as soon as an event loop runs, here the one the dialog starts. Capturing
    // the locals by reference works because this function is still waiting in trigger() at that
    // time.
    QTimer::singleShot(0, m_window, [&] {
        auto *dialog = m_window->findChild<ConfigDialog *>();
        if (!dialog)
            return;
        // Stays false when no dialog was found, which the check after the trigger turns into a
        // failure.
        ran = true;
        // A failed check inside the lambda returns from the lambda only, so the dialog is still
        // closed below and trigger() can return.
        edit(dialog);
        if (ok)
            dialog->accept();
        else
            dialog->reject();
    });
    QAction *preferences = m_window->action(QStringLiteral("actionPreferences"));
    // A disabled action ignores trigger(), so this tells a disabled entry apart from a dialog that
    // did not open.
    QVERIFY(preferences->isEnabled());
    preferences->trigger();
    QVERIFY(ran);
    // The dialog has to be destroyed and not just hidden, or a second call in the same test could
    // find the old one instead of the new.
    QVERIFY(!m_window->findChild<ConfigDialog *>());
}

void TestConfigDialog::pagesFollowTheList()
{
    startWindow();
    runPreferences(
        [](ConfigDialog *dialog) {
            auto *list = child<QListWidget>(dialog, "contentsWidget");
            auto *pages = child<QStackedWidget>(dialog, "pagesWidget");
            QCOMPARE(list->currentRow(), 0);
            QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("general"));
            // Selecting a row in the list is all it takes to turn the page: row 3 brings up
            // "plots", and row 2, used below, "aerodynamics".
            list->setCurrentRow(3);
            QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("plots"));
            // No current entry: the page of the one before stays.
            dialog->changePage(nullptr, list->item(2));
            QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("aerodynamics"));
        },
        false);
}

void TestConfigDialog::colorComboBoxSelectsExactNamedColours_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("selected");
    // Qt::green is full green, #00ff00, which the SVG colour names call "lime"; their "green" is
    // the darker #008000.
    QTest::newRow("named") << QColor(Qt::green) << "lime";
    // Two names for one colour: the first in the toolkit's order.
    QTest::newRow("first of two names") << QColor(Qt::cyan) << "aqua";
    // Qt::gray is #a0a0a4, close to named greys but equal to none, so nothing may be selected for
    // it.
    QTest::newRow("unnamed built-in gray") << QColor(Qt::gray) << QString();
    // The named colours are opaque: red at alpha 128 must not pass for "red", or the transparency
    // would be lost unnoticed.
    QTest::newRow("named but translucent") << QColor(255, 0, 0, 128) << QString();
    QTest::newRow("invalid") << QColor() << QString();
}

void TestConfigDialog::colorComboBoxSelectsExactNamedColours()
{
    QFETCH(QColor, color);
    QFETCH(QString, selected);
    ColorComboBox box;
    QCOMPARE(box.count(), QColor::colorNames().size());
    // Starts from a real selection, so that a colour without a name is seen to clear it and not
    // merely to leave an empty box empty.
    box.setCurrentIndex(5);
    box.setColor(color);
    QCOMPARE(box.currentText(), selected);
    // With nothing selected the box reports an invalid colour, which lets the dialog tell "no
    // choice" from a real one.
    if (selected.isEmpty())
        QVERIFY(!box.color().isValid());
    else
        QCOMPARE(box.color(), color);
    // The box asks for no width of its own, so it does not widen the table column it sits in.
    QCOMPARE(box.sizeHint().width(), 0);
}

void TestConfigDialog::cancelChangesNothing()
{
    startWindow({{QStringLiteral("units"), 0}});
    // 100 is in base units, metres; after the switch to feet below it reads 100 * 3.28084 =
    // 328.084.
    plotValue(ElevationRow)->minimum = 100;
    plotValue(ElevationRow)->useMinimum = true;
    const QColor elevationColor = plotValue(ElevationRow)->color;
    // Made after the direct writes above, so that whatever they might set off is not counted.
    SignalCounts signalCounts(m_window);
    runPreferences(
        [](ConfigDialog *dialog) {
            child<QComboBox>(dialog, "unitsCombo")->setCurrentIndex(1);
            auto *table = child<QTableWidget>(dialog, "plotTable");
            // Shows that the dialog has really reacted to the unit switch; otherwise Cancel would
            // have little to undo.
            QCOMPARE(table->item(ElevationRow, 1)->text(), QStringLiteral("328.084"));
            table->item(ElevationRow, 1)->setText(QStringLiteral("5"));
            table->item(ElevationRow, 1)->setCheckState(Qt::Unchecked);
            static_cast<ColorComboBox *>(table->cellWidget(ElevationRow, 0))->setColor(Qt::red);
            child<QLineEdit>(dialog, "massEdit")->setText(QStringLiteral("90"));
            child<QLineEdit>(dialog, "windSpeedEdit")->setText(QStringLiteral("30"));
            child<QAbstractButton>(dialog, "fixedReferenceButton")->click();
            child<QLineEdit>(dialog, "logbookFolderEdit")->setText(QDir::tempPath());
        },
        false);
    // Each edit made above is looked up in the window: units, mass, wind, ground reference,
    // folder, limit and colour. The mass and wind were not stored, so they are compared with the
    // built-in 70 and 0.
    QCOMPARE(m_window->unitSystem(), Metric);
    QCOMPARE(m_window->mass(), 70.0);
    QCOMPARE(m_window->pipelineSettings().windE, 0.0);
    QCOMPARE(m_window->pipelineSettings().groundReference, 0);
    QCOMPARE(m_window->databasePath(), m_logbook->path());
    QCOMPARE(plotValue(ElevationRow)->minimum, 100.0);
    QVERIFY(plotValue(ElevationRow)->useMinimum);
    QCOMPARE(plotValue(ElevationRow)->color, elevationColor);
    QCOMPARE(signalCounts.data.count() + signalCounts.database.count() + signalCounts.aero.count(), 0);
}

// Numbers show with six digits, and Acceleration Magnitude's gray has no name in the table:
// neither may turn an untouched OK into a change.
void TestConfigDialog::okWithoutEditsChangesNothing()
{
    // Each value has more digits than a field shows: the mass appears as 70.1235, and reading that
    // text back would change it. The wind must also survive being turned into a speed and a
    // direction.
    const double mass = 70.123456789, windE = 3.14159265, windN = -1.0 / 3;
    startWindow({{QStringLiteral("units"), 0},
                 {QStringLiteral("mass"), mass},
                 {QStringLiteral("windE"), windE},
                 {QStringLiteral("windN"), windN},
                 {QStringLiteral("lineThickness"), 1.23456789}});
    plotValue(VerticalSpeedRow)->minimum = 1.0 / 7;
    plotValue(ElevationRow)->maximum = 1234.56789;
    SignalCounts signalCounts(m_window);
    runPreferences([](ConfigDialog *) {});
    // QCOMPARE lets doubles differ by about one part in 10^12, far finer than six digits, so a
    // value read back from its shown text would fail.
    QCOMPARE(m_window->mass(), mass);
    QCOMPARE(m_window->pipelineSettings().windE, windE);
    QCOMPARE(m_window->pipelineSettings().windN, windN);
    QCOMPARE(m_window->lineThickness(), 1.23456789);
    QCOMPARE(plotValue(VerticalSpeedRow)->minimum, 1.0 / 7);
    QCOMPARE(plotValue(ElevationRow)->maximum, 1234.56789);
    QCOMPARE(plotValue(AccMagnitudeRow)->color, QColor(Qt::gray));
    QCOMPARE(signalCounts.data.count() + signalCounts.database.count() + signalCounts.aero.count(), 0);
}

void TestConfigDialog::unitSwitchRedisplaysLimits_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("minimum"); // base units
    QTest::addColumn<QString>("metricText");
    QTest::addColumn<QString>("imperialText");
    QTest::addColumn<QString>("imperialHeader");
    QTest::addColumn<double>("imperialFactor");
    // The stored minimum is 100 m: metric shows it as it is, imperial as 100 * 3.28084 = 328.084
    // ft.
    QTest::newRow("length") << int(ElevationRow) << 100.0 << "100"
                            << "328.084"
                            << "Elevation (ft)" << 3.28084;
    // The base unit of speed is m/s, which neither system shows: 10 * 3.6 = 36 km/h and 10 *
    // 2.23694 = 22.3694 mph.
    QTest::newRow("speed") << int(VerticalSpeedRow) << 10.0 << "36"
                           << "22.3694"
                           << "Vertical Speed (mph)" << 2.23694;
    // Degrees are the same in both systems, so the text stays put and the factor is 1; the
    // negative number checks that the sign is kept.
    QTest::newRow("unitless") << int(DiveAngleRow) << -12.5 << "-12.5"
                              << "-12.5"
                              << "Dive Angle (deg)" << 1.0;
}

void TestConfigDialog::unitSwitchRedisplaysLimits()
{
    QFETCH(int, row);
    QFETCH(double, minimum);
    QFETCH(QString, metricText);
    QFETCH(QString, imperialText);
    QFETCH(QString, imperialHeader);
    QFETCH(double, imperialFactor);
    startWindow({{QStringLiteral("units"), 0}});
    plotValue(row)->minimum = minimum;
    plotValue(row)->useMinimum = true;
    SignalCounts signalCounts(m_window);
    runPreferences([&](ConfigDialog *dialog) {
        auto *table = child<QTableWidget>(dialog, "plotTable");
        // Row 22, AccMagnitudeRow, is the last. Column 0 holds the colour box, column 1 the
        // minimum and column 2 the maximum.
        QCOMPARE(table->rowCount(), 23);
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->item(row, 1)->text(), metricText);
        QCOMPARE(table->item(row, 1)->checkState(), Qt::Checked);
        QCOMPARE(table->item(row, 2)->checkState(), Qt::Unchecked);
        // Remembered to compare after the switch: a new widget in this cell would drop a colour
        // picked before the units were changed.
        QWidget *colorCell = table->cellWidget(row, 0);
        child<QComboBox>(dialog, "unitsCombo")->setCurrentIndex(1);
        QCOMPARE(table->cellWidget(row, 0), colorCell); // refilled, not rebuilt
        QCOMPARE(table->verticalHeaderItem(row)->text(), imperialHeader);
        QCOMPARE(table->item(row, 1)->text(), imperialText);
        // Typed after the switch, so it counts as an imperial number, while the minimum beside it
        // was only redisplayed.
        table->item(row, 2)->setText(QStringLiteral("250"));
        table->item(row, 2)->setCheckState(Qt::Checked);
    });
    QCOMPARE(m_window->unitSystem(), Imperial);
    // The minimum comes back in base units: for the length row 100, not the 328.084 last shown.
    QCOMPARE(plotValue(row)->minimum, minimum);
    QVERIFY(plotValue(row)->useMinimum);
    // The typed 250 is divided by the factor on the way in: 250 ft becomes 250 / 3.28084, about
    // 76.2 m.
    QCOMPARE(plotValue(row)->maximum, 250 / imperialFactor);
    QVERIFY(plotValue(row)->useMaximum);
    // Once for the units, once for the plot values.
    QCOMPARE(signalCounts.data.count(), 2);
}

void TestConfigDialog::windShownAndTakenInTheShownUnit_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("speedText");
    QTest::addColumn<QString>("unitText");
    QTest::addColumn<double>("factor");
    // The stored wind of 5 m/s reads 5 * 3.6 = 18 km/h here, and 5 * 2.23694 = 11.1847 mph in the
    // next row.
    QTest::newRow("metric") << 0 << "18"
                            << "km/h" << 3.6;
    QTest::newRow("imperial") << 1 << "11.1847"
                              << "mph" << 2.23694;
}

void TestConfigDialog::windShownAndTakenInTheShownUnit()
{
    QFETCH(int, units);
    QFETCH(QString, speedText);
    QFETCH(QString, unitText);
    QFETCH(double, factor);
    // 5 m/s towards the east: a wind from the west.
    startWindow(
        {{QStringLiteral("units"), units}, {QStringLiteral("windE"), 5.0}, {QStringLiteral("windN"), 0.0}});
    SignalCounts signalCounts(m_window);
    runPreferences([&](ConfigDialog *dialog) {
        auto *speed = child<QLineEdit>(dialog, "windSpeedEdit");
        auto *direction = child<QLineEdit>(dialog, "windDirectionEdit");
        QCOMPARE(speed->text(), speedText);
        // The direction is where the wind comes from, clockwise from north, while windE and windN
        // say where it goes: moving east means from 270 degrees.
        QCOMPARE(direction->text(), QStringLiteral("270"));
        QCOMPARE(child<QLabel>(dialog, "windUnitsLabel")->text(), unitText);
        // The unit shown is the one the numbers are read in, whatever the combo says now.
        child<QComboBox>(dialog, "unitsCombo")->setCurrentIndex(1 - units);
        speed->setText(QStringLiteral("20"));
        direction->setText(QStringLiteral("180"));
    });
    // From the south: towards the north.
    // Off zero only by the degree conversion's rounded pi.
    QVERIFY(qAbs(m_window->pipelineSettings().windE) < 1e-10);
    // Read in the unit the dialog opened with: 20 km/h is 20 / 3.6, about 5.56 m/s, and 20 mph is
    // 20 / 2.23694, about 8.94 m/s. Using the combo's new unit would swap the two results.
    QCOMPARE(m_window->pipelineSettings().windN, 20 / factor);
    // Units and wind.
    QCOMPARE(signalCounts.data.count(), 2);
}

void TestConfigDialog::groundReferenceButtonsEnableTheEdit()
{
    // A groundReference of 1 stands for the fixed height and 0 for the automatic one, as the
    // checks after each dialog show.
    startWindow({{QStringLiteral("groundReference"), 1}, {QStringLiteral("fixedReference"), 412.5}});
    runPreferences([](ConfigDialog *dialog) {
        auto *edit = child<QLineEdit>(dialog, "fixedReferenceEdit");
        auto *unitLabel = child<QLabel>(dialog, "fixedReferenceUnits");
        QVERIFY(child<QAbstractButton>(dialog, "fixedReferenceButton")->isChecked());
        QCOMPARE(edit->text(), QStringLiteral("412.5"));
        QVERIFY(edit->isEnabled() && unitLabel->isEnabled());
        // Going to automatic and back checks both directions; the edit and its unit label have to
        // change together.
        child<QAbstractButton>(dialog, "autoReferenceButton")->click();
        QVERIFY(!edit->isEnabled() && !unitLabel->isEnabled());
        child<QAbstractButton>(dialog, "fixedReferenceButton")->click();
        QVERIFY(edit->isEnabled() && unitLabel->isEnabled());
        // A ground height may be negative, unlike the mass or the wind speed.
        edit->setText(QStringLiteral("-20.25"));
    });
    QCOMPARE(m_window->pipelineSettings().groundReference, 1);
    QCOMPARE(m_window->pipelineSettings().fixedReference, -20.25);

    // The dialog is opened again on the same window, so it starts from the fixed reference taken
    // just before.
    runPreferences([](ConfigDialog *dialog) {
        child<QAbstractButton>(dialog, "autoReferenceButton")->click();
        QVERIFY(!child<QLineEdit>(dialog, "fixedReferenceEdit")->isEnabled());
    });
    QCOMPARE(m_window->pipelineSettings().groundReference, 0);
}

void TestConfigDialog::newLogbookFolderOpensEmptyLogbook()
{
    startWindow();
    // One track in the old logbook makes the difference visible: the new one must list none.
    m_window->importFile(QStringLiteral(KV_FIXTURES_DIR "/ground-3rows.csv"));
    QCOMPARE(m_window->trackStore().findTracks(QString()).rows.size(), 1);

    QTemporaryDir empty;
    SignalCounts signalCounts(m_window);
    runPreferences([&](ConfigDialog *dialog) {
        auto *folder = child<QLineEdit>(dialog, "logbookFolderEdit");
        QCOMPARE(folder->text(), m_logbook->path());
        folder->setText(empty.path());
    });
    QCOMPARE(m_window->databasePath(), empty.path());
    QCOMPARE(m_window->trackStore().basePath(), empty.path());
    // The logbook is made as soon as OK is pressed, in a Kestrova folder below the chosen one.
    QVERIFY(QFile::exists(empty.filePath(QStringLiteral("Kestrova/Kestrova.db"))));
    QCOMPARE(m_window->trackStore().findTracks(QString()).rows.size(), 0);
    // Changing the folder alone announces the database once and leaves the plot data signal
    // silent.
    QCOMPARE(signalCounts.database.count(), 1);
    QCOMPARE(signalCounts.data.count(), 0);
}

// The faults: an empty folder put the logbook in the working directory, and a folder that
// cannot hold one left the program without a logbook.
void TestConfigDialog::unusableLogbookFolderKeepsTheOpenLogbook_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("empty") << QString();
    // /proc is the Linux kernel's own file system, where no folder can be made, not even by root.
    QTest::newRow("under /proc") << QStringLiteral("/proc/kestrova-logbook");
    // A marker only: the test replaces it with the path of a real file, which is not known until
    // the temporary folder exists.
    QTest::newRow("a file") << QStringLiteral("FILE");
}

void TestConfigDialog::unusableLogbookFolderKeepsTheOpenLogbook()
{
    QFETCH(QString, folder);
    // Entered before the window starts, so that a logbook made at a relative path would land here,
    // where holdsALogbook() can see it.
    const InTemporaryWorkingFolder workingFolder;
    QVERIFY(workingFolder.entered());
    if (folder == QLatin1String("FILE")) {
        folder = workingFolder.filePath(QStringLiteral("a file"));
        QVERIFY(writeFile(folder, "not a folder"));
    }
    startWindow();
    m_window->importFile(QStringLiteral(KV_FIXTURES_DIR "/ground-3rows.csv"));
    QCOMPARE(m_window->trackStore().findTracks(QString()).rows.size(), 1);

    // Has to be in place before OK is pressed, since it is then that the message box comes up; it
    // records the title and text checked below.
    BoxAnswerer answerer;
    SignalCounts signalCounts(m_window);
    runPreferences(
        [&](ConfigDialog *dialog) { child<QLineEdit>(dialog, "logbookFolderEdit")->setText(folder); });
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes[0].title, QStringLiteral("Failed to open database"));
    // The message must name both folders: the one that stays open and the one that was refused.
    QVERIFY2(answerer.boxes[0].text.contains(QDir::toNativeSeparators(m_logbook->path())),
             qPrintable(answerer.boxes[0].text));
    QVERIFY2(answerer.boxes[0].text.contains(QDir::toNativeSeparators(folder)),
             qPrintable(answerer.boxes[0].text));
    // The old logbook must be open and usable, not just still named in the settings: its one track
    // can still be found.
    QCOMPARE(m_window->databasePath(), m_logbook->path());
    QCOMPARE(m_window->trackStore().basePath(), m_logbook->path());
    QVERIFY(m_window->trackStore().isOpen());
    QCOMPARE(m_window->trackStore().findTracks(QString()).rows.size(), 1);
    QCOMPARE(signalCounts.database.count(), 0);
    QVERIFY(!workingFolder.holdsALogbook());
}

void TestConfigDialog::emptyStoredLogbookFolderMeansTheDefault()
{
    const InTemporaryWorkingFolder workingFolder;
    QVERIFY(workingFolder.entered());
    {
        QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
        // The key is present but empty, which is a different state from the missing key that
        // init() leaves behind.
        settings.setValue(QStringLiteral("mainWindow/databasePath"), QString());
    }
    m_window = new MainWindow;
    QCOMPARE(m_window->databasePath(), Settings::defaultDatabasePath());
    QCOMPARE(m_window->trackStore().basePath(), Settings::defaultDatabasePath());
    QVERIFY(m_window->trackStore().isOpen());
    QVERIFY(!workingFolder.holdsALogbook());
}

void TestConfigDialog::browseButtonReplacesFolderOnlyWhenChosen_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
}

void TestConfigDialog::browseButtonReplacesFolderOnlyWhenChosen()
{
    QFETCH(bool, choose);
    startWindow();
    QTemporaryDir other;
    QVERIFY(QDir(other.path()).mkdir(QStringLiteral("jumps")));
    const QString chosen = other.filePath(QStringLiteral("jumps"));
    runPreferences(
        [&](ConfigDialog *dialog) {
            auto *folder = child<QLineEdit>(dialog, "logbookFolderEdit");
            // Typed and not yet confirmed: the file dialog has to start from this text and not
            // from the logbook in use.
            folder->setText(other.path());
            QString startedIn;
            // The same method as in runPreferences(), one level deeper: the click below waits in
            // the file dialog's event loop, where this timer fires.
            QTimer::singleShot(0, dialog, [&] {
                auto *files = dialog->findChild<QFileDialog *>();
                if (!files)
                    return;
                startedIn = files->directory().absolutePath();
                if (choose) {
                    files->selectFile(chosen);
                    // accept() is protected in QFileDialog but public in QDialog. The call is
                    // virtual, so the file dialog's own version still runs.
                    static_cast<QDialog *>(files)->accept(); // checks the choice as OK would
                } else {
                    files->reject();
                }
            });
            child<QAbstractButton>(dialog, "browseButton")->click();
            // Empty if the file dialog was not found, so this also shows that the timer did its
            // work.
            QCOMPARE(startedIn, other.path());
            QCOMPARE(folder->text(), choose ? chosen : other.path());
        },
        false);
}

void TestConfigDialog::defaultColoursKeepUnnamedColour()
{
    startWindow();
    // Both rows start away from their built-in colours, so that the defaults button has something
    // to change.
    plotValue(VerticalSpeedRow)->color = Qt::red; // built in: green
    plotValue(AccMagnitudeRow)->color = Qt::blue; // built in: gray, which has no name
    SignalCounts signalCounts(m_window);
    runPreferences([](ConfigDialog *dialog) {
        auto *table = child<QTableWidget>(dialog, "plotTable");
        auto colorText = [table](int row) {
            return static_cast<QComboBox *>(table->cellWidget(row, 0))->currentText();
        };
        QCOMPARE(colorText(VerticalSpeedRow), QStringLiteral("red"));
        QCOMPARE(colorText(AccMagnitudeRow), QStringLiteral("blue"));
        QCOMPARE(colorText(ElevationRow), QStringLiteral("black"));
        child<QAbstractButton>(dialog, "defaultsButton")->click();
        QCOMPARE(colorText(VerticalSpeedRow), QStringLiteral("lime"));
        QCOMPARE(colorText(ElevationRow), QStringLiteral("black"));
        // No name for gray: the row keeps what it showed.
        QCOMPARE(colorText(AccMagnitudeRow), QStringLiteral("blue"));
        // Setting a colour that has no name clears the selection, which gives the empty cell that
        // OK has to deal with.
        static_cast<ColorComboBox *>(table->cellWidget(AccMagnitudeRow, 0))->setColor(Qt::gray);
        QCOMPARE(colorText(AccMagnitudeRow), QString());
    });
    QCOMPARE(plotValue(VerticalSpeedRow)->color, QColor(Qt::green));
    // An empty colour cell keeps the value's colour rather than storing an invalid one.
    QCOMPARE(plotValue(AccMagnitudeRow)->color, QColor(Qt::blue));
    // Of the two rows touched only Vertical Speed ends up with a new colour, and the window
    // announces the plot values once.
    QCOMPARE(signalCounts.data.count(), 1);
}

void TestConfigDialog::massOrAreaRecomputesCoefficients_data()
{
    QTest::addColumn<QString>("mass");
    QTest::addColumn<QString>("area");
    QTest::addColumn<double>("ratio");
    // The coefficients grow with mass / area. Against the starting 70 / 2 = 35, a mass of 140
    // gives 70, twice as much; an area of 4 gives 17.5, half as much.
    QTest::newRow("mass doubled") << "140"
                                  << "2" << 2.0;
    QTest::newRow("area doubled") << "70"
                                  << "4" << 0.5;
}

void TestConfigDialog::massOrAreaRecomputesCoefficients()
{
    QFETCH(QString, mass);
    QFETCH(QString, area);
    QFETCH(double, ratio);
    startWindow();
    m_window->importFile(QStringLiteral(KV_FIXTURES_DIR "/wingsuit-exit.csv"));
    const QString name = m_window->currentTrackName();
    // Puts the same track among the shown ones too, so the test can check that both places get the
    // new coefficients.
    m_window->showTrack(name, true);
    const int i = m_window->sampleCount() / 2;
    const double lift = m_window->sampleAt(i).liftCoefficient;
    const double drag = m_window->sampleAt(i).dragCoefficient;
    // A coefficient of 0 would stay 0 under any ratio, and the comparisons below would prove
    // nothing.
    QVERIFY(lift > 0 && drag > 0);

    SignalCounts signalCounts(m_window);
    runPreferences([&](ConfigDialog *dialog) {
        child<QLineEdit>(dialog, "massEdit")->setText(mass);
        child<QLineEdit>(dialog, "areaEdit")->setText(area);
    });
    QCOMPARE(m_window->mass(), mass.toDouble());
    QCOMPARE(m_window->planformArea(), area.toDouble());
    QCOMPARE(m_window->sampleAt(i).liftCoefficient, lift * ratio);
    QCOMPARE(m_window->sampleAt(i).dragCoefficient, drag * ratio);
    const TrackSample &shown = m_window->shownTracks().value(name).at(i);
    QCOMPARE(shown.liftCoefficient, lift * ratio);
    QCOMPARE(shown.dragCoefficient, drag * ratio);
    // One announcement for mass and area together, and no dataLoaded: the samples are recomputed
    // without loading the track again.
    QCOMPARE(signalCounts.data.count(), 1);
    QCOMPARE(signalCounts.loaded.count(), 0);
}

void TestConfigDialog::okTakesEveryFieldAndCloseStoresIt()
{
    startWindow();
    SignalCounts signalCounts(m_window);
    runPreferences([](ConfigDialog *dialog) {
        // With the settings cleared these are the built-in values, each different from what is
        // typed below, so a field that was not taken would show.
        QCOMPARE(child<QLineEdit>(dialog, "minDragEdit")->text(), QStringLiteral("0.05"));
        QCOMPARE(child<QSpinBox>(dialog, "simTimeSpinBox")->value(), 120);
        QVERIFY(child<QAbstractButton>(dialog, "useLogbookButton")->isChecked());
        child<QLineEdit>(dialog, "minDragEdit")->setText(QStringLiteral("0.08"));
        child<QLineEdit>(dialog, "minLiftEdit")->setText(QStringLiteral("0.1"));
        child<QLineEdit>(dialog, "maxLiftEdit")->setText(QStringLiteral("0.9"));
        child<QLineEdit>(dialog, "maxLDEdit")->setText(QStringLiteral("2.5"));
        child<QSpinBox>(dialog, "simTimeSpinBox")->setValue(200);
        child<QLineEdit>(dialog, "lineThicknessEdit")->setText(QStringLiteral("2"));
        child<QAbstractButton>(dialog, "dontUseLogbookButton")->click();
    });
    QCOMPARE(m_window->minDrag(), 0.08);
    QCOMPARE(m_window->minLift(), 0.1);
    QCOMPARE(m_window->maxLift(), 0.9);
    QCOMPARE(m_window->maxLD(), 2.5);
    QCOMPARE(m_window->simulationTime(), 200);
    QCOMPARE(m_window->lineThickness(), 2.0);
    QVERIFY(!m_window->useDatabase());
    // The drag polar and the line thickness, each once; the polar is a preference, not an edit.
    QCOMPARE(signalCounts.data.count(), 2);
    QCOMPARE(signalCounts.aero.count(), 0);

    // Kept in memory until the window closes.
    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    // Pressing OK must not have written anything yet; the key appears only after the close()
    // below.
    QVERIFY(!settings.contains(QStringLiteral("mainWindow/minDrag")));
    m_window->close();
    // Brings this object up to date with what the window has written before the values are read.
    settings.sync();
    QCOMPARE(settings.value(QStringLiteral("mainWindow/minDrag")).toDouble(), 0.08);
    QCOMPARE(settings.value(QStringLiteral("mainWindow/simulationTime")).toInt(), 200);
    QCOMPARE(settings.value(QStringLiteral("mainWindow/useDatabase")).toBool(), false);
}

// The fault: a number field took any text, "abc" as 0, so a mass of "abc" made every
// coefficient 0 and an area of 0 made them not a number.
void TestConfigDialog::invalidNumberKeepsTheOldValue_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("mass not a number") << "massEdit"
                                       << "abc";
    QTest::newRow("mass 0") << "massEdit"
                            << "0";
    QTest::newRow("negative mass") << "massEdit"
                                   << "-70";
    QTest::newRow("area 0") << "areaEdit"
                            << "0";
    // A number followed by anything else is refused as a whole and not read as 2.
    QTest::newRow("area not a number") << "areaEdit"
                                       << "2 m";
    QTest::newRow("minimum drag 0") << "minDragEdit"
                                    << "0";
    QTest::newRow("negative maximum lift") << "maxLiftEdit"
                                           << "-0.5";
    // An empty field counts as not a number, not as 0.
    QTest::newRow("minimum lift not a number") << "minLiftEdit"
                                               << "";
    QTest::newRow("glide ratio 0") << "maxLDEdit"
                                   << "0";
    // Qt's conversion from text to double accepts "inf", so a check for being above 0 alone would
    // let it through.
    QTest::newRow("glide ratio infinite") << "maxLDEdit"
                                          << "inf";
    // The speed is a magnitude; a wind the other way is entered through the direction.
    QTest::newRow("negative wind speed") << "windSpeedEdit"
                                         << "-10";
    QTest::newRow("wind from beyond a full turn") << "windDirectionEdit"
                                                  << "361";
    QTest::newRow("ground not a number") << "fixedReferenceEdit"
                                         << "sea level";
    QTest::newRow("line thickness not a number") << "lineThicknessEdit"
                                                 << "thin";
}

void TestConfigDialog::invalidNumberKeepsTheOldValue()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    // The stored values are not 0, so a bad text taken as 0 would show. The fixed reference is
    // switched on because its edit is disabled otherwise and would ignore the keys typed into it.
    startWindow({{QStringLiteral("windE"), 5.0},
                 {QStringLiteral("groundReference"), 1},
                 {QStringLiteral("fixedReference"), 420.0},
                 {QStringLiteral("lineThickness"), 1.0}});
    const PipelineSettings before = m_window->pipelineSettings();
    const double minDrag = m_window->minDrag(), minLift = m_window->minLift(), maxLift = m_window->maxLift(),
                 maxLD = m_window->maxLD(), lineThickness = m_window->lineThickness();
    SignalCounts signalCounts(m_window);
    runPreferences([&](ConfigDialog *dialog) {
        auto *edit = child<QLineEdit>(dialog, qPrintable(field));
        QVERIFY(edit);
        // Taken before typing, as the colour to compare with once the field is marked as wrong.
        const QColor normal = edit->palette().color(QPalette::Base);
        // Select all, so that the typed text replaces the old number. Real key presses are used
        // because a validator can swallow them, while setText() goes past it; the text check below
        // shows that they all arrived.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        // Typing an empty text presses no key, so the selected number has to be deleted
        // separately.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), text);
        QVERIFY(!edit->hasAcceptableInput());
        QVERIFY(edit->palette().color(QPalette::Base) != normal); // marked
        QVERIFY(!edit->toolTip().isEmpty());
    });
    // OK was pressed with the bad text still in the field: the dialog closes, and the old value
    // stays.
    const PipelineSettings after = m_window->pipelineSettings();
    QCOMPARE(after.mass, before.mass);
    QCOMPARE(after.planformArea, before.planformArea);
    QCOMPARE(after.windE, before.windE);
    QCOMPARE(after.windN, before.windN);
    QCOMPARE(after.fixedReference, before.fixedReference);
    QCOMPARE(m_window->minDrag(), minDrag);
    QCOMPARE(m_window->minLift(), minLift);
    QCOMPARE(m_window->maxLift(), maxLift);
    QCOMPARE(m_window->maxLD(), maxLD);
    QCOMPARE(m_window->lineThickness(), lineThickness);
    // A refused number is no change, so nothing is announced either.
    QCOMPARE(signalCounts.data.count(), 0);
}

void TestConfigDialog::geometryPersists()
{
    startWindow();
    {
        // Built directly, without the menu and without OK: the size must be stored by the dialog's
        // end alone. The scope destroys this one before the next is made, which then has to pick
        // the size up.
        ConfigDialog dialog(m_window->dataPlot()->yAxisValues(), m_window);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences"));
        // The size of a first start, as init() has cleared any stored one.
        QCOMPARE(dialog.size(), QSize(400, 315));
        dialog.resize(520, 410);
    }
    ConfigDialog dialog(m_window->dataPlot()->yAxisValues(), m_window);
    QCOMPARE(dialog.size(), QSize(520, 410));
}

// At its first-start size the dialog showed only the colour column of the Plots page: choosing
// the page widens it until the table's three columns are whole, each wide enough for its
// contents.
void TestConfigDialog::plotsPageShowsWholeTable()
{
    // The offscreen screen is 800 px wide: a smaller font lets the whole table fit on it.
    const QFont font = QApplication::font();
    QFont small = font;
    small.setPointSizeF(font.pointSizeF() * 0.6);
    // Set before the window and the dialog are made, so that both are laid out with the small
    // font.
    QApplication::setFont(small);
    // A failed check returns early; the guard still puts the font back, so later tests do not run
    // with the small one.
    auto restoreFont = qScopeGuard([&] { QApplication::setFont(font); });
    startWindow();
    runPreferences(
        [](ConfigDialog *dialog) {
            dialog->show();
            // Widths mean little until the window is really on screen and laid out.
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            child<QListWidget>(dialog, "contentsWidget")->setCurrentRow(3);
            // Lets pending layout and resize events finish, so that the widths below are the final
            // ones.
            QCoreApplication::processEvents();
            auto *table = child<QTableWidget>(dialog, "plotTable");
            QVERIFY(table->isVisible());
            QHeaderView *header = table->horizontalHeader();
            // length() is the width of all columns together: when it fits in the viewport, no
            // column is cut off or needs scrolling.
            QVERIFY2(
                header->length() <= table->viewport()->width(),
                qPrintable(QStringLiteral("%1 > %2").arg(header->length()).arg(table->viewport()->width())));
            const QFontMetrics metrics(table->font());
            // The two number columns are measured against a long six-digit text, with sign,
            // decimal point and exponent.
            for (int column = 1; column < 3; ++column)
                QVERIFY(table->columnWidth(column) >=
                        metrics.horizontalAdvance(QStringLiteral("-1.23457e+06")));
            QVERIFY(table->columnWidth(0) >= metrics.horizontalAdvance(QStringLiteral("black")) + 20);
        },
        false);
}

// A maximum that is not set (the built-in 1) read "3.28084" in feet: it is empty, OK keeps it,
// and ticking its box shows the number it would use.
void TestConfigDialog::unsetLimitShowsEmpty()
{
    // Imperial units, so that a number shown without conversion, or converted twice, would be
    // noticed.
    startWindow({{QStringLiteral("units"), 1}});
    runPreferences([](ConfigDialog *dialog) {
        auto *table = child<QTableWidget>(dialog, "plotTable");
        QCOMPARE(table->item(ElevationRow, 2)->text(), QString());
        QCOMPARE(table->item(VerticalSpeedRow, 2)->text(), QString());
        QCOMPARE(table->item(ElevationRow, 1)->text(), QString());
        table->item(VerticalSpeedRow, 2)->setCheckState(Qt::Checked);
        // The built-in maximum of 1 m/s, shown in mph: 1 * 2.23694.
        QCOMPARE(table->item(VerticalSpeedRow, 2)->text(), QStringLiteral("2.23694"));
        // A number typed and then unticked is kept, not shown, and comes back with the tick.
        QTableWidgetItem *minimum = table->item(ElevationRow, 1);
        minimum->setCheckState(Qt::Checked);
        minimum->setText(QStringLiteral("328.084"));
        minimum->setCheckState(Qt::Unchecked);
        QCOMPARE(minimum->text(), QString());
        minimum->setCheckState(Qt::Checked);
        QCOMPARE(minimum->text(), QStringLiteral("328.084"));
        // Left unticked on purpose: the checks below want the typed number stored although the
        // limit is off.
        minimum->setCheckState(Qt::Unchecked);
    });
    // The cell was empty when OK was pressed; the old maximum has to stay and not turn into 0.
    QCOMPARE(plotValue(ElevationRow)->maximum, 1.0);
    QVERIFY(!plotValue(ElevationRow)->useMaximum);
    // The typed 328.084 ft divided by 3.28084 is 100 m, stored while useMinimum stays false.
    QCOMPARE(plotValue(ElevationRow)->minimum, 100.0);
    QVERIFY(!plotValue(ElevationRow)->useMinimum);
    QCOMPARE(plotValue(VerticalSpeedRow)->maximum, 1.0);
    QVERIFY(plotValue(VerticalSpeedRow)->useMaximum);
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// moc code, required because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestConfigDialog)
#include "test_configdialog.moc"
