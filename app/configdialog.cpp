/*
 * Builds the four preference pages in code, lets the caller fill their fields through setters and
 * hands the edited values back through getters. A numeric line edit stores the exact number beside
 * its rounded text, and reading compares the two to tell an untouched field from an edited one.
 * The plot limits follow the same scheme in table items, scaled by the factor of the unit system
 * chosen on the first page; a change of units refills the table from the plot values. The pages
 * must be built before the constructor connects their widgets and runs the first updates.
 */
#include "app/configdialog.h"

#include "app/colorcombobox.h"
#include "app/numberrangevalidator.h"
#include "app/settingskeys.h"
#include "plot/plotvalue.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QScreen>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Where a field keeps the exact number it was given: a dynamic property of a line edit, a
// data role of a table item.
const char *const ShownNumber = "shownNumber";
constexpr int ShownNumberRole = Qt::UserRole;

enum PlotColumn { ColourColumn = 0, MinimumColumn, MaximumColumn };

QString numberText(double value)
{
    // Six significant digits, with an exponent where that is shorter: 0.123456789 becomes 0.123457
    // and 1234567 becomes 1.23457e+06.
    return QString::number(value, 'g', 6);
}

// Whether a field's text is still the one shown for the number it was given (times factor).
bool stillShown(const QString &text, const QVariant &given, double factor = 1)
{
    // The comparison is between texts, not numbers. For a given 1 and a factor of 3.28084, the
    // text 3.28084 counts as untouched even if it was typed again, while 3.2808 counts as an edit.
    // Without a stored number the answer is false.
    return given.isValid() && text == numberText(given.toDouble() * factor);
}

void showNumber(QLineEdit *edit, double value)
{
    // The number first: the text's change checks against it.
    edit->setProperty(ShownNumber, value);
    edit->setText(numberText(value));
}

bool stillShown(const QLineEdit *edit)
{
    return stillShown(edit->text(), edit->property(ShownNumber));
}

// The number given while its text is still shown or when the text is no number in the
// field's range; else the text as a plain real.
double numberOf(const QLineEdit *edit)
{
    if (stillShown(edit) || !edit->hasAcceptableInput())
        return edit->property(ShownNumber).toDouble();
    return edit->text().toDouble();
}

// A field whose text would not be taken shows it by its colour.
void markIfRefused(QLineEdit *edit)
{
    QPalette palette; // nothing set: the field's usual colours
    // Text that still matches the number set by the program is not marked, even if that number
    // lies outside the validator's range; numberOf gives such a number back unchanged.
    if (!stillShown(edit) && !edit->hasAcceptableInput())
        palette.setColor(QPalette::Base, QColor(255, 200, 200));
    edit->setPalette(palette);
}

void checkNumbers(QLineEdit *edit, double minimum, NumberRangeValidator::LowerBound lowerBound,
                  double maximum)
{
    // The edit is the validator's parent and deletes it. It is also the context of the connection
    // below, so the lambda cannot run after the edit is gone.
    auto *validator = new NumberRangeValidator(minimum, lowerBound, maximum, edit);
    edit->setValidator(validator);
    edit->setToolTip(validator->rangeText());
    // textChanged, unlike textEdited, is also emitted for setText, so a number set by the program
    // clears the mark left by refused input.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { markIfRefused(edit); });
}

// A label, the field and an optional unit label on one row of the grid; returns the unit label.
QLabel *addRow(QGridLayout *grid, int row, const QString &label, QWidget *field, const QString &units = {})
{
    auto *text = new QLabel(label);
    text->setBuddy(field);
    grid->addWidget(text, row, 0);
    grid->addWidget(field, row, 1);
    // Without units the third column stays free; the general page puts its browse button there.
    if (units.isEmpty())
        return nullptr;
    auto *unitLabel = new QLabel(units);
    grid->addWidget(unitLabel, row, 2);
    return unitLabel;
}

QLineEdit *lineEdit(const QString &objectName)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    return edit;
}

QRadioButton *radioButton(const QString &objectName, const QString &text)
{
    auto *button = new QRadioButton(text);
    button->setObjectName(objectName);
    return button;
}

// A page of the given name with the grid at its top.
QWidget *gridPage(const QString &objectName, QGridLayout *grid)
{
    auto *page = new QWidget;
    page->setObjectName(objectName);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

// Makes an empty, editable cell for a limit. Its check box appears only once showLimit sets a
// check state, because the flag alone draws none.
QTableWidgetItem *limitItem()
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    return item;
}

// A limit that is not used shows no number (the built-in 1 of a maximum read as 3.28084 ft
// or 2.23694 mph, which means nothing); it keeps the number for when its box is ticked.
void showLimit(QTableWidgetItem *item, double value, double factor, bool used)
{
    // The item's data holds the limit in base units and only the text is scaled: 100 with a factor
    // of 3.28084 is stored as 100 and shown as 328.084. limitOf relies on this split.
    item->setData(ShownNumberRole, value);
    item->setText(used ? numberText(value * factor) : QString());
    item->setCheckState(used ? Qt::Checked : Qt::Unchecked);
}

} // namespace

ConfigDialog::ConfigDialog(const QVector<PlotValue *> &plotValues, QWidget *parent)
    : QDialog(parent), m_plotValues(plotValues)
{
    setObjectName(QStringLiteral("ConfigDialog"));
    setWindowTitle(tr("Preferences"));
    resize(400, 315);

    m_contents = new QListWidget;
    m_contents->setObjectName(QStringLiteral("contentsWidget"));
    m_contents->setMaximumWidth(128);
    m_contents->addItems({tr("General"), tr("Import"), tr("Aerodynamics"), tr("Plots")});
    // Wide enough for the longest entry where the pages leave room.
    m_contents->setMinimumWidth(
        qMin(128, m_contents->sizeHintForColumn(0) + 2 * m_contents->frameWidth() + 4));

    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("pagesWidget"));
    // The pages must be added in the order of the list entries above, because changePage uses the
    // list row as the page index.
    m_pages->addWidget(createGeneralPage());
    m_pages->addWidget(createImportPage());
    m_pages->addWidget(createAerodynamicsPage());
    m_pages->addWidget(createPlotsPage());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(m_contents);
    top->addWidget(m_pages);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    // The widgets connected here are created by the page builders, so these lines must stay below
    // them. changePage is connected before the first row is selected, so that selection also goes
    // through it.
    connect(m_contents, &QListWidget::currentItemChanged, this, &ConfigDialog::changePage);
    connect(m_units, qOverload<int>(&QComboBox::currentIndexChanged), this, &ConfigDialog::updatePlots);
    // clicked is emitted for the user's clicks but not for setChecked, which is why
    // setGroundReference calls updateReference itself.
    connect(m_autoReference, &QAbstractButton::clicked, this, &ConfigDialog::updateReference);
    connect(m_fixedReference, &QAbstractButton::clicked, this, &ConfigDialog::updateReference);

    m_contents->setCurrentRow(0);
    // This first call creates the table's rows. Until it has run, colorBox and the plot getters
    // have no cells to work with.
    updatePlots();
    updateReference();

    // Restored last, over the size set at the top. restoreGeometry rejects data that is no saved
    // geometry, and then the 400 by 315 size stays.
    QSettings store = Settings::openStore();
    restoreGeometry(Settings::read(store, Settings::ConfigDialogGeometry).toByteArray());
}

ConfigDialog::~ConfigDialog()
{
    // Saving in the destructor keeps the geometry after Cancel as well as after OK, including any
    // widening done by fitPlotsPage.
    QSettings store = Settings::openStore();
    store.setValue(Settings::ConfigDialogGeometry.path, saveGeometry());
}

QWidget *ConfigDialog::createGeneralPage()
{
    auto *grid = new QGridLayout;

    m_units = new QComboBox;
    m_units->setObjectName(QStringLiteral("unitsCombo"));
    // The position of an entry is its UnitSystem number: setUnitSystem passes the enum value as
    // the index, and unitSystem turns the index back into the enum. Reordering the entries would
    // swap the units.
    m_units->addItems({tr("Metric"), tr("Imperial")});
    addRow(grid, 0, tr("Units:"), m_units);

    m_logbookFolder = new QLineEdit;
    m_logbookFolder->setObjectName(QStringLiteral("logbookFolderEdit"));
    auto *browse = new QPushButton(tr("..."));
    browse->setObjectName(QStringLiteral("browseButton"));
    browse->setFixedSize(23, 23);
    connect(browse, &QPushButton::clicked, this, &ConfigDialog::browseLogbookFolder);
    addRow(grid, 1, tr("Logbook folder:"), m_logbookFolder);
    grid->addWidget(browse, 1, 2);
    return gridPage(QStringLiteral("general"), grid);
}

QWidget *ConfigDialog::createImportPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("import_2"));

    auto *ground = new QGroupBox(tr("Ground reference"));
    auto *groundGrid = new QGridLayout(ground);
    // Radio buttons exclude one another only among children of the same parent, so the separate
    // group boxes keep this pair independent of the logbook pair.
    m_autoReference = radioButton(QStringLiteral("autoReferenceButton"), tr("Automatic"));
    m_fixedReference = radioButton(QStringLiteral("fixedReferenceButton"), tr("Fixed"));
    // The result is not needed here, since numberEdit also stores the field in m_numbers, from
    // where it is placed in the grid below.
    numberEdit(FixedReference, QStringLiteral("fixedReferenceEdit"));
    m_fixedReferenceUnits = new QLabel(tr("m"));
    m_fixedReferenceUnits->setObjectName(QStringLiteral("fixedReferenceUnits"));
    groundGrid->addWidget(m_autoReference, 0, 0, 1, 3);
    groundGrid->addWidget(m_fixedReference, 1, 0);
    groundGrid->addWidget(m_numbers[FixedReference], 1, 1);
    groundGrid->addWidget(m_fixedReferenceUnits, 1, 2);

    auto *wind = new QGroupBox(tr("Wind"));
    auto *windGrid = new QGridLayout(wind);
    m_windSpeed = lineEdit(QStringLiteral("windSpeedEdit"));
    checkNumbers(m_windSpeed, 0, NumberRangeValidator::IncludesMinimum, 500); // km/h or mph
    m_windUnits = addRow(windGrid, 0, tr("Speed:"), m_windSpeed, tr("km/h"));
    m_windUnits->setObjectName(QStringLiteral("windUnitsLabel"));
    m_windDirection = lineEdit(QStringLiteral("windDirectionEdit"));
    checkNumbers(m_windDirection, 0, NumberRangeValidator::IncludesMinimum, 360);
    addRow(windGrid, 1, tr("Direction:"), m_windDirection, tr("deg"));

    auto *logbook = new QGroupBox(tr("Logbook"));
    auto *logbookLayout = new QVBoxLayout(logbook);
    m_useLogbook =
        radioButton(QStringLiteral("useLogbookButton"), tr("Import tracks from logbook if available"));
    m_dontUseLogbook = radioButton(QStringLiteral("dontUseLogbookButton"),
                                   tr("Import tracks from selected file every time"));
    logbookLayout->addWidget(m_useLogbook);
    logbookLayout->addWidget(m_dontUseLogbook);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(ground);
    layout->addWidget(wind);
    layout->addWidget(logbook);
    layout->addStretch();
    return page;
}

QWidget *ConfigDialog::createAerodynamicsPage()
{
    auto *grid = new QGridLayout;
    addRow(grid, 0, tr("Mass of jumper:"), numberEdit(Mass, QStringLiteral("massEdit")), tr("kg"));
    addRow(grid, 1, tr("Planform area:"), numberEdit(PlanformArea, QStringLiteral("areaEdit")), tr("m^2"));
    addRow(grid, 2, tr("Minimum lift:"), numberEdit(MinLift, QStringLiteral("minLiftEdit")));
    addRow(grid, 3, tr("Maximum lift:"), numberEdit(MaxLift, QStringLiteral("maxLiftEdit")));
    addRow(grid, 4, tr("Minimum drag:"), numberEdit(MinDrag, QStringLiteral("minDragEdit")));
    addRow(grid, 5, tr("Maximum L/D:"), numberEdit(MaxLD, QStringLiteral("maxLDEdit")));
    m_simTime = new QSpinBox;
    m_simTime->setObjectName(QStringLiteral("simTimeSpinBox"));
    m_simTime->setRange(0, 10000);
    m_simTime->setSingleStep(4);
    addRow(grid, 6, tr("Simulation time:"), m_simTime, tr("s"));
    return gridPage(QStringLiteral("aerodynamics"), grid);
}

QWidget *ConfigDialog::createPlotsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("plots"));

    m_plotTable = new QTableWidget(0, 3);
    m_plotTable->setObjectName(QStringLiteral("plotTable"));
    m_plotTable->setHorizontalHeaderLabels({tr("Colour"), tr("Minimum"), tr("Maximum")});
    // Readable columns; a narrow dialog scrolls rather than squeezing them.
    m_plotTable->horizontalHeader()->setDefaultSectionSize(90);
    m_plotTable->horizontalHeader()->setStretchLastSection(true);

    auto *grid = new QGridLayout;
    addRow(grid, 0, tr("Line thickness:"), numberEdit(LineThickness, QStringLiteral("lineThicknessEdit")),
           tr("pixels"));
    auto *defaults = new QPushButton(tr("Default Colours"));
    defaults->setObjectName(QStringLiteral("defaultsButton"));
    connect(defaults, &QPushButton::clicked, this, &ConfigDialog::restoreDefaults);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_plotTable);
    layout->addLayout(grid);
    layout->addWidget(defaults, 0, Qt::AlignLeft);
    connect(m_plotTable, &QTableWidget::itemChanged, this, &ConfigDialog::onPlotItemChanged);
    return page;
}

void ConfigDialog::onPlotItemChanged(QTableWidgetItem *item)
{
    if (item->column() == ColourColumn)
        return;
    // The writes below would emit itemChanged again and re-enter this slot. The blocker silences
    // the table's own signals only; its model still tells the view to repaint.
    const QSignalBlocker blocker(m_plotTable);
    const double factor = m_plotValues[item->row()]->factor(unitSystem());
    // Ticking an empty cell brings back the number it kept: a stored 1 with a factor of 3.28084
    // appears as 3.28084. Emptying a cell that stays ticked has the same effect.
    if (item->checkState() == Qt::Checked && item->text().isEmpty()) {
        item->setText(numberText(item->data(ShownNumberRole).toDouble() * factor));
    } else if (item->checkState() != Qt::Checked && !item->text().isEmpty()) {
        // Unticked: the number typed so far is kept for a later tick, not shown.
        item->setData(ShownNumberRole, limitOf(item));
        // The text may be cleared only after limitOf has read it. A number typed into an unticked
        // cell also ends up here: it is stored and then hidden until the box is ticked.
        item->setText(QString());
    }
}

void ConfigDialog::fitPlotsPage()
{
    const QFontMetrics metrics(m_plotTable->font());
    QStyle *style = m_plotTable->style();
    // The colour: the longest name shown, its swatch and the drop-down arrow.
    int colour = 0;
    for (int row = 0; row < m_plotTable->rowCount(); ++row)
        colour = std::max(colour, metrics.horizontalAdvance(colorBox(row)->currentText()));
    QStyleOptionComboBox combo;
    combo.initFrom(m_plotTable);
    // The style adds its own frame and arrow to the content size passed in, which is the longest
    // name plus the swatch and 4 pixels.
    colour = style->sizeFromContents(QStyle::CT_ComboBox, &combo,
                                     QSize(colour + m_plotTable->iconSize().width() + 4, metrics.height()),
                                     m_plotTable)
                 .width();
    // A limit: a number of six digits with sign, point and exponent, after its check box.
    const int limit = metrics.horizontalAdvance(QStringLiteral("-1.23457e+06")) +
                      style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_plotTable) + 16;
    QHeaderView *header = m_plotTable->horizontalHeader();
    const QFontMetrics headerMetrics(header->font());
    for (int column : {ColourColumn, MinimumColumn, MaximumColumn}) {
        const QTableWidgetItem *title = m_plotTable->horizontalHeaderItem(column);
        const int titleWidth = title ? headerMetrics.horizontalAdvance(title->text()) + 16 : 0;
        header->resizeSection(column, std::max({column == ColourColumn ? colour : limit, titleWidth}));
    }

    // The width at which no column is cut off: row labels, the three columns and the frame. The
    // scroll bar is counted whether or not it is visible, so the columns still fit when it
    // appears.
    const int tableWidth = m_plotTable->verticalHeader()->sizeHint().width() + header->sectionSize(ColourColumn) +
                           header->sectionSize(MinimumColumn) + header->sectionSize(MaximumColumn) +
                           2 * m_plotTable->frameWidth() +
                           style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_plotTable);
    const QScreen *screen = this->screen();
    const int widest = screen ? screen->availableGeometry().width() : QWIDGETSIZE_MAX;
    // Part of a widening goes to the page list until it reaches its maximum width: widen by
    // what the table still lacks until it has all or the dialog is as wide as the screen.
    for (int pass = 0; pass < 3; ++pass) {
        // Qt lays widgets out lazily. Without activating the dialog's layout and then the page's,
        // the table's width read below could still be the one from before the last resize.
        layout()->activate();
        m_pages->currentWidget()->layout()->activate();
        // If the table needs 360 pixels and has 300, the dialog grows by 60; should the page list
        // take 20 of them, the next pass finds 20 missing and grows by that much.
        const int missing = tableWidth - m_plotTable->width();
        if (missing <= 0 || width() >= widest)
            return;
        resize(std::min(width() + missing, widest), height());
    }
}

void ConfigDialog::setUnitSystem(UnitSystem system)
{
    m_units->setCurrentIndex(system);
}

UnitSystem ConfigDialog::unitSystem() const
{
    return unitSystemFromNumber(m_units->currentIndex());
}

void ConfigDialog::setDatabasePath(const QString &path)
{
    m_logbookFolder->setText(path);
}

QString ConfigDialog::databasePath() const
{
    return m_logbookFolder->text();
}

void ConfigDialog::setGroundReference(int reference)
{
    (reference == 0 ? m_autoReference : m_fixedReference)->setChecked(true);
    updateReference();
}

int ConfigDialog::groundReference() const
{
    // Reads 0 as well while neither button is checked, which is the state before
    // setGroundReference is called.
    return m_fixedReference->isChecked() ? 1 : 0;
}

QLineEdit *ConfigDialog::numberEdit(NumberField field, const QString &objectName)
{
    // What each field takes: nothing that makes the coefficients or the polar zero, infinite or
    // not a number, within bounds wide enough for any canopy, wingsuit or place.
    struct Range
    {
        double minimum;
        NumberRangeValidator::LowerBound lowerBound;
        double maximum;
    };
    // Indexed by NumberField, so the rows must follow the order of the enum; a new field needs its
    // range at the matching place.
    static const Range ranges[NumberFieldCount] = {
        {-1000, NumberRangeValidator::IncludesMinimum, 10000}, // FixedReference, m
        {0, NumberRangeValidator::ExcludesMinimum, 1000},      // Mass, kg
        {0, NumberRangeValidator::ExcludesMinimum, 100},       // PlanformArea, m^2
        {0, NumberRangeValidator::IncludesMinimum, 10},        // MinLift
        {0, NumberRangeValidator::IncludesMinimum, 10},        // MaxLift
        {0, NumberRangeValidator::ExcludesMinimum, 10},        // MinDrag
        {0, NumberRangeValidator::ExcludesMinimum, 100},       // MaxLD
        {0, NumberRangeValidator::IncludesMinimum, 100},       // LineThickness, pixels
    };
    m_numbers[field] = lineEdit(objectName);
    const Range &range = ranges[field];
    checkNumbers(m_numbers[field], range.minimum, range.lowerBound, range.maximum);
    return m_numbers[field];
}

void ConfigDialog::setNumber(NumberField field, double value)
{
    showNumber(m_numbers[field], value);
}

double ConfigDialog::number(NumberField field) const
{
    return numberOf(m_numbers[field]);
}

void ConfigDialog::setWind(const WindVector &wind, UnitSystem unitSystem)
{
    m_wind = wind;
    // A later change of the units box does not convert the wind fields. The factor is therefore
    // kept from this call, so that wind() divides by the one the shown speed was multiplied by.
    m_windFactor = speedFactor(unitSystem);
    m_windUnits->setText(unitSystem == Imperial ? tr("mph") : tr("km/h"));
    const WindSummary summary = windSummary(wind);
    showNumber(m_windSpeed, summary.speed * m_windFactor);
    showNumber(m_windDirection, summary.direction);
}

WindVector ConfigDialog::wind() const
{
    // Fields whose text is not taken (untouched or refused) give back the wind as it was, not
    // its rounded speed and direction.
    const auto taken = [](const QLineEdit *edit) { return !stillShown(edit) && edit->hasAcceptableInput(); };
    if (!taken(m_windSpeed) && !taken(m_windDirection))
        return m_wind;
    // When just one field was edited, numberOf supplies the exact number stored for the other, so
    // a new direction does not round the speed. With a factor of 3.6, a typed speed of 36 becomes
    // 10.
    return windVector({numberOf(m_windSpeed) / m_windFactor, numberOf(m_windDirection)});
}

void ConfigDialog::setUseDatabase(bool use)
{
    (use ? m_useLogbook : m_dontUseLogbook)->setChecked(true);
}

bool ConfigDialog::useDatabase() const
{
    return m_useLogbook->isChecked();
}

void ConfigDialog::setSimulationTime(int seconds)
{
    // The spin box limits the value to its range, so 12000 would read back as 10000.
    m_simTime->setValue(seconds);
}

int ConfigDialog::simulationTime() const
{
    return m_simTime->value();
}

ColorComboBox *ConfigDialog::colorBox(int row) const
{
    // The cast relies on updatePlots having put a ColorComboBox into the colour cell of each row;
    // the row must exist.
    return static_cast<ColorComboBox *>(m_plotTable->cellWidget(row, ColourColumn));
}

QColor ConfigDialog::plotColor(int row) const
{
    return colorBox(row)->color();
}

double ConfigDialog::limitOf(const QTableWidgetItem *item) const
{
    // Table rows follow m_plotValues, so the item's row finds its plot value. The factor leads
    // from base to shown units and typed text is divided by it: 328.084 with 3.28084 gives 100.
    const double factor = m_plotValues[item->row()]->factor(unitSystem());
    const QVariant given = item->data(ShownNumberRole);
    // An empty field (a limit not in use, or one emptied) keeps the number it was given.
    if (item->text().trimmed().isEmpty() || stillShown(item->text(), given, factor))
        return given.toDouble();
    return item->text().toDouble() / factor;
}

double ConfigDialog::plotMinimum(int row) const
{
    return limitOf(m_plotTable->item(row, MinimumColumn));
}

double ConfigDialog::plotMaximum(int row) const
{
    return limitOf(m_plotTable->item(row, MaximumColumn));
}

bool ConfigDialog::plotUseMinimum(int row) const
{
    return m_plotTable->item(row, MinimumColumn)->checkState() == Qt::Checked;
}

bool ConfigDialog::plotUseMaximum(int row) const
{
    return m_plotTable->item(row, MaximumColumn)->checkState() == Qt::Checked;
}

void ConfigDialog::browseLogbookFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), m_logbookFolder->text(),
                                                             QFileDialog::ShowDirsOnly);
    // Cancelling the folder dialog returns an empty string, and the present folder is then kept.
    if (!folder.isEmpty())
        m_logbookFolder->setText(folder);
}

void ConfigDialog::restoreDefaults()
{
    // Only the colour boxes change here. The plot values themselves are not written, and the
    // limits and line thickness stay as they are.
    for (int row = 0; row < m_plotValues.size(); ++row) {
        ColorComboBox *box = colorBox(row);
        for (int i = 0; i < box->count(); ++i) {
            // The search runs on after a match, so where two names share a colour, as aqua and
            // cyan do, the later one ends up selected, while setColor stops at the first. The
            // colour read back is the same. A default without a named equal leaves the box alone.
            if (box->itemData(i, Qt::DecorationRole).value<QColor>() == m_plotValues[row]->defaultColor)
                box->setCurrentIndex(i);
        }
    }
}

void ConfigDialog::changePage(QListWidgetItem *current, QListWidgetItem *previous)
{
    // The list reports a null current item when it has none; falling back to the previous one
    // keeps its page in view.
    if (!current)
        current = previous;
    m_pages->setCurrentIndex(m_contents->row(current));
    // Fitting waits until the plots page is the current one, because fitPlotsPage activates the
    // layout of whichever page is current before it measures the table.
    if (m_pages->currentWidget() && m_pages->currentWidget()->objectName() == QLatin1String("plots"))
        fitPlotsPage();
}

void ConfigDialog::updatePlots()
{
    const UnitSystem system = unitSystem();
    // Cells are created only when the row count differs, so in the constructor's first call; later
    // calls reuse them. The table takes ownership of the boxes and items.
    if (m_plotTable->rowCount() != m_plotValues.size()) {
        m_plotTable->setRowCount(m_plotValues.size());
        for (int row = 0; row < m_plotValues.size(); ++row) {
            m_plotTable->setCellWidget(row, ColourColumn, new ColorComboBox);
            // An itemChanged emitted for a new item does no harm before the blocker is set:
            // onPlotItemChanged leaves a cell alone that is both unticked and empty.
            m_plotTable->setItem(row, MinimumColumn, limitItem());
            m_plotTable->setItem(row, MaximumColumn, limitItem());
        }
    }
    // showLimit writes the text before the tick. Without the blocker, onPlotItemChanged would see
    // text in a cell not yet ticked and clear it midway.
    const QSignalBlocker blocker(m_plotTable);
    QStringList labels;
    for (int row = 0; row < m_plotValues.size(); ++row) {
        const PlotValue *value = m_plotValues[row];
        labels << value->axisLabel(system);
        colorBox(row)->setColor(value->color);
        const double factor = value->factor(system);
        showLimit(m_plotTable->item(row, MinimumColumn), value->minimum, factor, value->useMinimum);
        showLimit(m_plotTable->item(row, MaximumColumn), value->maximum, factor, value->useMaximum);
    }
    m_plotTable->setVerticalHeaderLabels(labels);
}

void ConfigDialog::updateReference()
{
    const bool fixed = m_fixedReference->isChecked();
    // Disabling the field does not empty it: number(FixedReference) still returns its value while
    // Automatic is chosen.
    m_numbers[FixedReference]->setEnabled(fixed);
    m_fixedReferenceUnits->setEnabled(fixed);
}
