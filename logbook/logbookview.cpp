#include "logbook/logbookview.h"

#include "app/mainwindow.h"
#include "logbook/durationitem.h"
#include "logbook/realitem.h"
#include "logbook/timeitem.h"
#include "logbook/tracksearch.h"
#include "track/trackvaluetext.h"
#include "track/trackwind.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// The fields of a row as the store returns them (trackFields()).
enum Field {
    FieldId = 0,
    FieldFileName,
    FieldDescription,
    FieldStartTime,
    FieldDuration,
    FieldSamplePeriod,
    FieldMinLat,
    FieldMaxLat,
    FieldMinLon,
    FieldMaxLon,
    FieldImportTime,
    FieldExit,
    FieldGround,
    FieldCourse,
    FieldWindE,
    FieldWindN,
    FieldTMin,
    FieldTMax
};

// A stored number with the given decimals; empty when the value is not set.
QString fixedOrEmpty(const QString &stored, int decimals)
{
    return stored.isEmpty() ? QString() : fixedPointText(storedNumber(stored), decimals);
}

// The stored number in display units, with the given decimals; empty when not set.
QString scaledOrEmpty(const QString &stored, double factor, int decimals)
{
    return stored.isEmpty() ? QString() : fixedPointText(storedNumber(stored) * factor, decimals);
}

bool isEditable(int column)
{
    return column == LogbookView::ColumnDescription || column == LogbookView::ColumnGround ||
           column == LogbookView::ColumnWindSpeed || column == LogbookView::ColumnWindDirection;
}

} // namespace

LogbookView::LogbookView(QWidget *parent) : QWidget(parent)
{
    setupForm();
    connect(m_tableWidget, &QTableWidget::cellDoubleClicked, this, &LogbookView::onDoubleClick);
    connect(m_tableWidget, &QTableWidget::itemSelectionChanged, this, &LogbookView::onSelectionChanged);
    connect(m_tableWidget, &QTableWidget::itemChanged, this, &LogbookView::onItemChanged);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &LogbookView::onSearchTextChanged);
    connect(m_searchEdit, &QLineEdit::returnPressed, this, &LogbookView::onSearchTextReturn);
}

LogbookView::~LogbookView()
{
    for (const WrittenRow &written : qAsConst(m_writtenRows))
        qDeleteAll(written.detached);
}

void LogbookView::setupForm()
{
    resize(400, 300);
    setWindowTitle(tr("Form"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("searchEdit"));
    m_searchEdit->setPlaceholderText(tr("Search"));
    layout->addWidget(m_searchEdit);

    m_tableWidget = new QTableWidget(this);
    m_tableWidget->setObjectName(QStringLiteral("tableWidget"));
    // Double-click opens a track, so editing starts from a click into a selected cell.
    m_tableWidget->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_tableWidget->setAlternatingRowColors(true);
    m_tableWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableWidget->setIconSize(QSize(12, 12));
    m_tableWidget->setShowGrid(false);
    // Sorted by the header's indicator, which a click on a section sets. The table's own
    // sorting stays off: it would sort every rebuild once more after the rows are in, which
    // for a large logbook costs more than the rebuild itself (updateView sorts the rows
    // before they go in).
    QHeaderView *header = m_tableWidget->horizontalHeader();
    header->setMinimumSectionSize(23);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(ColumnCurrent, Qt::DescendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, m_tableWidget, &QTableWidget::sortItems);
    // A selected row would set its sections' labels in bold, wider than the column.
    header->setHighlightSections(false);
    connect(header, &QHeaderView::sectionResized, this, [this](int column) {
        if (!m_fitting && !m_updating)
            m_userSized.insert(column);
    });
    m_tableWidget->verticalHeader()->setVisible(false);
    layout->addWidget(m_tableWidget);
    setupContextMenu();
}

void LogbookView::setupContextMenu()
{
    m_rowMenu = new QMenu(this);
    m_rowMenu->setObjectName(QStringLiteral("logbookMenu"));
    m_openAction = m_rowMenu->addAction(tr("Open"));
    m_openAction->setObjectName(QStringLiteral("actionOpenTrack"));
    m_besideAction = m_rowMenu->addAction(tr("Show Beside"));
    m_besideAction->setObjectName(QStringLiteral("actionShowBeside"));
    m_besideAction->setCheckable(true);
    m_rowMenu->addSeparator();
    m_deleteAction = m_rowMenu->addAction(tr("Delete..."));
    m_deleteAction->setObjectName(QStringLiteral("actionDeleteSelected"));
    // Shown in the menu; the key itself is taken in keyPressEvent.
    m_deleteAction->setShortcut(QKeySequence(QKeySequence::Delete));
    m_deleteAction->setShortcutContext(Qt::WidgetShortcut);
    connect(m_openAction, &QAction::triggered, this, &LogbookView::openCurrentRow);
    connect(m_besideAction, &QAction::triggered, this, &LogbookView::showSelectedBeside);
    connect(m_deleteAction, &QAction::triggered, this, &LogbookView::deleteSelected);
    m_tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tableWidget, &QWidget::customContextMenuRequested, this, &LogbookView::showContextMenu);
}

void LogbookView::showContextMenu(const QPoint &position)
{
    const QModelIndex index = m_tableWidget->indexAt(position);
    if (!index.isValid() || !m_mainWindow)
        return;
    // A press outside the selection selects that row, as in a file manager.
    if (!m_tableWidget->selectionModel()->isRowSelected(index.row(), QModelIndex()))
        m_tableWidget->selectRow(index.row());
    m_tableWidget->setCurrentCell(index.row(), index.column(), QItemSelectionModel::NoUpdate);
    const QStringList names = selectedNames();
    m_openAction->setEnabled(names.size() == 1);
    m_besideAction->setChecked(!names.isEmpty() &&
                               std::all_of(names.cbegin(), names.cend(),
                                           [this](const QString &n) { return m_mainWindow->trackShown(n); }));
    m_rowMenu->popup(m_tableWidget->viewport()->mapToGlobal(position));
}

void LogbookView::openCurrentRow()
{
    onDoubleClick(m_tableWidget->currentRow(), 0);
}

void LogbookView::showSelectedBeside(bool shown)
{
    if (!m_mainWindow)
        return;
    for (const QString &name : selectedNames())
        m_mainWindow->showTrack(name, shown);
    updateView();
}

void LogbookView::deleteSelected()
{
    if (m_mainWindow && !selectedNames().isEmpty())
        m_mainWindow->action(QStringLiteral("actionDeleteTrack"))->trigger();
}

void LogbookView::setMainWindow(MainWindow *mainWindow)
{
    m_mainWindow = mainWindow;
    m_units = units();
    m_mainWindow->setSelectedTracks(QStringList());
    connect(m_mainWindow, &MainWindow::dataChanged, this, &LogbookView::onDataChanged);
}

UnitSystem LogbookView::units() const
{
    return m_mainWindow && m_mainWindow->unitSystem() == Imperial ? Imperial : Metric;
}

void LogbookView::onDataChanged()
{
    if (units() != m_units)
        updateView();
}

void LogbookView::setupHeader()
{
    QHeaderView *header = m_tableWidget->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft);
    m_tableWidget->setColumnCount(trackFields().size() + 2);

    const int narrow = header->minimumSectionSize();
    header->setSectionResizeMode(ColumnCurrent, QHeaderView::Fixed);
    header->resizeSection(ColumnCurrent, narrow);
    header->setSectionResizeMode(ColumnShown, QHeaderView::Fixed);
    header->resizeSection(ColumnShown, 2 * narrow);
    header->setSectionResizeMode(ColumnDescription, QHeaderView::Stretch);

    for (int column : {ColumnShown, ColumnId, ColumnFileName, ColumnMinLat, ColumnMaxLat, ColumnMinLon,
                       ColumnMaxLon, ColumnCourse, ColumnRangeLower, ColumnRangeUpper})
        m_tableWidget->setColumnHidden(column, true);

    // A column of numbers with a unit says which, in the unit system the numbers are shown in.
    const auto withUnit = [](const QString &title, const QString &unit) {
        return QStringLiteral("%1 (%2)").arg(title, unit);
    };
    const QString deg = tr("deg");
    m_tableWidget->setHorizontalHeaderLabels({QString(),
                                              QString(),
                                              tr("ID"),
                                              tr("File Name"),
                                              tr("Description"),
                                              tr("Start Time"),
                                              tr("Duration"),
                                              withUnit(tr("Sample Period"), tr("ms")),
                                              withUnit(tr("Minimum Latitude"), deg),
                                              withUnit(tr("Maximum Latitude"), deg),
                                              withUnit(tr("Minimum Longitude"), deg),
                                              withUnit(tr("Maximum Longitude"), deg),
                                              tr("Import Time"),
                                              tr("Exit Time"),
                                              withUnit(tr("Ground Elevation"), tr(lengthUnitText(m_units))),
                                              withUnit(tr("Course Angle"), deg),
                                              withUnit(tr("Wind Speed"), tr(speedUnitText(m_units))),
                                              withUnit(tr("Wind Direction"), deg),
                                              tr("Range Lower"),
                                              tr("Range Upper")});
}

void LogbookView::updateView()
{
    m_updating = true;
    if (units() != m_units) {
        // Every number with a unit is written anew.
        m_units = units();
        for (const WrittenRow &written : qAsConst(m_writtenRows))
            qDeleteAll(written.detached);
        m_writtenRows.clear();
    }

    TrackRows found;
    // Without an open logbook there is nothing to list; opening it has said why already.
    if (m_mainWindow && m_mainWindow->trackStore().isOpen()) {
        found = m_mainWindow->trackStore().findTracks(m_searchEdit->text());
        for (const StoreMessage &message : found.messages)
            QMessageBox::critical(this, message.title, message.text);
    }
    QVector<RowContent> rows;
    rows.reserve(found.rows.size());
    for (QVector<QVariant> &fields : found.rows)
        rows.append(rowContent(std::move(fields)));

    // Nothing of the old rows stays selected (which is announced), an open editor closes.
    m_tableWidget->clearSelection();
    m_tableWidget->reset();
    setupHeader();
    placeRows(std::move(rows));
    fitColumns();
    m_tableWidget->viewport()->update();
    m_updating = false;
}

void LogbookView::fitColumns()
{
    QHeaderView *header = m_tableWidget->horizontalHeader();
    const QFontMetrics cells(m_tableWidget->font());
    const QFontMetrics headers(header->font());
    // Room for the cell's margins and the focus frame, and in the header for the sort arrow.
    const int cellMargin =
        2 * (m_tableWidget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tableWidget) + 1) +
        4;
    const int headerMargin =
        2 * m_tableWidget->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
        m_tableWidget->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + 4;
    const int rows = m_tableWidget->rowCount();
    m_fitting = true;
    for (int column = 0; column < ColumnCount; ++column) {
        if (column == ColumnCurrent || column == ColumnShown || column == ColumnDescription ||
            m_tableWidget->isColumnHidden(column) || m_userSized.contains(column))
            continue;
        // The texts of a column are numbers, times and durations: in the digits of a table
        // font, the longest text is the widest, to a digit or so. Only it is measured.
        QString widest;
        for (int row = 0; row < rows; ++row) {
            const QTableWidgetItem *item = m_tableWidget->item(row, column);
            if (item) {
                const QString text = item->text();
                if (text.size() > widest.size())
                    widest = text;
            }
        }
        const QTableWidgetItem *title = m_tableWidget->horizontalHeaderItem(column);
        const int width =
            std::max(cells.horizontalAdvance(widest) + cellMargin + cells.horizontalAdvance(QLatin1Char('0')),
                     title ? headers.horizontalAdvance(title->text()) + headerMargin : 0);
        header->resizeSection(column, std::max(width, header->minimumSectionSize()));
    }
    m_fitting = false;
}

LogbookView::RowContent LogbookView::rowContent(QVector<QVariant> fields) const
{
    RowContent row;
    row.fields = std::move(fields);
    if (m_mainWindow) {
        const QString fileName = row.fields.value(FieldFileName).toString();
        row.current = fileName == m_mainWindow->currentTrackName();
        row.shown = m_mainWindow->trackShown(fileName);
    }
    return row;
}

namespace {

// Equal values of the same type: a field that became a number where it was text (or the
// other way round) may show differently, although QVariant calls the two equal.
bool sameFields(const QVector<QVariant> &a, const QVector<QVariant> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].userType() != b[i].userType() || a[i] != b[i])
            return false;
    return true;
}

} // namespace

QVector<LogbookView::RowSource> LogbookView::rowSources(const QVector<RowContent> &rows) const
{
    const int oldCount = m_tableWidget->rowCount();
    QVector<bool> claimed(oldCount, false);
    // The table's rows by name, made only when a row is no longer where it was put.
    QHash<QString, int> tableRows;
    bool tableRowsMade = false;
    QSet<QString> reattached;
    QVector<RowSource> sources(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QString fileName = rows[i].fields.value(FieldFileName).toString();
        const auto written = m_writtenRows.constFind(fileName);
        // A track the table does not show as written (new, or a cell changed in the table)
        // gets cells of its own; its old row, if any, goes.
        if (written == m_writtenRows.constEnd())
            continue;
        const auto same = [&] {
            return written->content.current == rows[i].current && written->content.shown == rows[i].shown &&
                   sameFields(written->content.fields, rows[i].fields);
        };
        if (!written->detached.isEmpty()) {
            // Each set of cells serves one new row only, should a name come twice.
            if (!reattached.contains(fileName)) {
                reattached.insert(fileName);
                sources[i].detached = written->detached;
                sources[i].same = same();
            }
            continue;
        }
        int oldRow = written->row;
        if (oldRow >= oldCount || fileNameOfRow(oldRow) != fileName) {
            if (!tableRowsMade) {
                for (int row = 0; row < oldCount; ++row)
                    tableRows.insert(fileNameOfRow(row), row);
                tableRowsMade = true;
            }
            oldRow = tableRows.value(fileName, -1);
        }
        // Each old row serves one new row only, should a name come twice.
        if (oldRow < 0 || claimed[oldRow])
            continue;
        claimed[oldRow] = true;
        sources[i].oldRow = oldRow;
        sources[i].same = same();
    }
    return sources;
}

// A rebuild leaves alone what it need not change: a row whose track the table shows already,
// with the same content, keeps its cells (moved to its new place when it has one); only the
// other rows are written, into cells of rows that went (or new ones when there are too few).
// Writing every cell of a large logbook anew is most of the cost of a rebuild, and a search
// keystroke often changes little or nothing.
void LogbookView::placeRows(QVector<RowContent> rows)
{
    const int rowCount = rows.size();
    const int oldCount = m_tableWidget->rowCount();
    const QVector<RowSource> sources = rowSources(rows);
    const QVector<int> order = sortedRows(rows, sources);

    QVector<bool> oldRowUsed(oldCount, false);
    for (const RowSource &source : sources)
        if (source.oldRow >= 0)
            oldRowUsed[source.oldRow] = true;
    const auto inPlace = [&](int oldRow) {
        return oldRow < rowCount && sources[order[oldRow]].oldRow == oldRow;
    };

    // Cells taken out of the rows that move, by old row; cells to write anew, by column.
    QHash<int, QVector<QTableWidgetItem *>> moving;
    QVector<QVector<QTableWidgetItem *>> spare(ColumnCount);
    const auto addSpare = [&spare](const QVector<QTableWidgetItem *> &cells) {
        for (int column = 0; column < ColumnCount; ++column)
            if (cells[column])
                spare[column].append(cells[column]);
    };
    for (const RowSource &source : sources)
        if (!source.same && !source.detached.isEmpty())
            addSpare(source.detached);
    {
        const QSignalBlocker blocker(m_tableWidget->model());
        for (int oldRow = 0; oldRow < oldCount; ++oldRow) {
            if (inPlace(oldRow))
                continue;
            QVector<QTableWidgetItem *> cells(ColumnCount);
            for (int column = 0; column < ColumnCount; ++column)
                cells[column] = m_tableWidget->takeItem(oldRow, column);
            if (oldRowUsed[oldRow]) {
                moving.insert(oldRow, cells);
                continue;
            }
            // A row the search left out keeps its cells, for when it comes back.
            const QString fileName = cells[ColumnFileName] ? cells[ColumnFileName]->text() : QString();
            const auto written = m_writtenRows.find(fileName);
            if (written != m_writtenRows.end() && written->detached.isEmpty() && !cells.contains(nullptr)) {
                written->detached = cells;
                written->row = -1;
            } else {
                addSpare(cells);
            }
        }
    }
    m_tableWidget->setRowCount(rowCount);
    {
        // No change signal per cell: the table is repainted once at the end.
        const QSignalBlocker blocker(m_tableWidget->model());
        for (int row = 0; row < rowCount; ++row) {
            const RowSource &source = sources[order[row]];
            QVector<QTableWidgetItem *> cells;
            if (source.oldRow >= 0 && source.oldRow != row)
                cells = moving.take(source.oldRow);
            else if (source.same && !source.detached.isEmpty())
                cells = source.detached;
            for (int column = 0; column < cells.size(); ++column)
                if (cells[column])
                    m_tableWidget->setItem(row, column, cells[column]);
            if (source.same)
                continue;
            for (int column = 0; column < ColumnCount; ++column) {
                QTableWidgetItem *item = m_tableWidget->item(row, column);
                if (!item) {
                    item = spare[column].isEmpty() ? createItem(column) : spare[column].takeLast();
                    m_tableWidget->setItem(row, column, item);
                }
                setCell(item, column, rows[order[row]]);
            }
        }
    }
    for (const QVector<QTableWidgetItem *> &cells : qAsConst(spare))
        qDeleteAll(cells);
    noteWrittenRows(rows, sources, order);
    // Every track of the logbook was listed: a row kept out of the table is one that went.
    if (m_searchEdit->text().isEmpty())
        dropDetachedRows();
}

void LogbookView::noteWrittenRows(const QVector<RowContent> &rows, const QVector<RowSource> &sources,
                                  const QVector<int> &order)
{
    ++m_rebuild;
    QStringList twice;
    for (int row = 0; row < order.size(); ++row) {
        const RowContent &content = rows[order[row]];
        WrittenRow &written = m_writtenRows[content.fields.value(FieldFileName).toString()];
        if (written.rebuild == m_rebuild)
            twice.append(content.fields.value(FieldFileName).toString());
        written.rebuild = m_rebuild;
        written.row = row;
        // Cells kept out of the table that this row did not take back have no use left.
        if (sources[order[row]].detached != written.detached)
            qDeleteAll(written.detached);
        written.detached.clear();
        if (!sources[order[row]].same)
            written.content = content;
    }
    if (m_writtenRows.size() != order.size()) {
        for (auto it = m_writtenRows.begin(); it != m_writtenRows.end();) {
            if (it->rebuild == m_rebuild || !it->detached.isEmpty())
                ++it;
            else
                it = m_writtenRows.erase(it);
        }
    }
    // A name that came twice has no one content to compare with: its rows are written again.
    for (const QString &fileName : qAsConst(twice))
        m_writtenRows.remove(fileName);
}

void LogbookView::dropDetachedRows()
{
    for (auto it = m_writtenRows.begin(); it != m_writtenRows.end();) {
        if (it->rebuild == m_rebuild) {
            ++it;
        } else {
            qDeleteAll(it->detached);
            it = m_writtenRows.erase(it);
        }
    }
}

QVector<int> LogbookView::sortedRows(const QVector<RowContent> &rows, const QVector<RowSource> &sources) const
{
    QVector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    const QHeaderView *header = m_tableWidget->horizontalHeader();
    const int column = header->sortIndicatorSection();
    if (column < 0 || column >= ColumnCount)
        return order;
    // The cells of the sorted column, compared as the table's own sort does and in the same
    // stable order, so that a rebuild shows the rows as a click on the header would. A row
    // that keeps its cells is compared by its cell in the table.
    std::vector<std::unique_ptr<QTableWidgetItem>> made;
    QVector<const QTableWidgetItem *> cells(rows.size());
    bool allKept = true;
    for (int row = 0; row < rows.size(); ++row) {
        const RowSource &source = sources[row];
        cells[row] = !source.same                ? nullptr
                     : source.detached.isEmpty() ? m_tableWidget->item(source.oldRow, column)
                                                 : source.detached[column];
        if (!cells[row]) {
            made.emplace_back(createItem(column));
            setCell(made.back().get(), column, rows[row]);
            cells[row] = made.back().get();
            allKept = false;
        }
    }
    const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
    const auto less = [&](int a, int b) { return ascending ? *cells[a] < *cells[b] : *cells[b] < *cells[a]; };

    // (A row that comes back from outside the table has no place to check.)
    if (allKept &&
        std::all_of(sources.cbegin(), sources.cend(), [](const RowSource &s) { return s.oldRow >= 0; })) {
        // Mostly the rows are in that order already, as the table shows them: a check of each
        // neighbour (in order, and ties in store order) costs far less than a sort.
        QVector<int> shown(m_tableWidget->rowCount(), -1);
        for (int row = 0; row < rows.size(); ++row)
            shown[sources[row].oldRow] = row;
        shown.removeAll(-1);
        bool sorted = true;
        for (int i = 1; i < shown.size() && sorted; ++i) {
            const int a = shown[i - 1];
            const int b = shown[i];
            sorted = !less(b, a) && (a < b || less(a, b));
        }
        if (sorted)
            return shown;
    }
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

QTableWidgetItem *LogbookView::createItem(int column)
{
    QTableWidgetItem *item = nullptr;
    switch (column) {
    case ColumnStartTime:
    case ColumnImportTime:
    case ColumnExit:
    case ColumnRangeLower:
    case ColumnRangeUpper:
        item = new TimeItem;
        break;
    case ColumnDuration:
        item = new DurationItem;
        break;
    case ColumnCurrent:
    case ColumnShown:
    case ColumnFileName:
    case ColumnDescription:
        item = new QTableWidgetItem;
        break;
    default:
        item = new RealItem;
        break;
    }
    Qt::ItemFlags flags = item->flags();
    flags.setFlag(Qt::ItemIsEditable, isEditable(column));
    if (column == ColumnShown)
        flags |= Qt::ItemIsUserCheckable;
    item->setFlags(flags);
    return item;
}

void LogbookView::setCell(QTableWidgetItem *item, int column, const RowContent &row) const
{
    const QVector<QVariant> &fields = row.fields;
    // A row from a store of another layout could be shorter: missing fields read as unset.
    const auto text = [&fields](int field) {
        return field < fields.size() ? fields.at(field).toString() : QString();
    };
    switch (column) {
    case ColumnCurrent:
        item->setIcon(row.current ? style()->standardIcon(QStyle::SP_MediaPlay) : QIcon());
        break;
    case ColumnShown:
        item->setCheckState(row.shown ? Qt::Checked : Qt::Unchecked);
        break;
    case ColumnStartTime:
        static_cast<TimeItem *>(item)->setIsoText(text(FieldStartTime));
        break;
    case ColumnDuration:
        static_cast<DurationItem *>(item)->setMilliseconds(fields.value(FieldDuration).toLongLong());
        break;
    case ColumnImportTime:
        static_cast<TimeItem *>(item)->setIsoText(text(FieldImportTime));
        break;
    case ColumnExit:
        static_cast<TimeItem *>(item)->setIsoText(text(FieldExit));
        break;
    case ColumnRangeLower:
        static_cast<TimeItem *>(item)->setIsoText(text(FieldTMin));
        break;
    case ColumnRangeUpper:
        static_cast<TimeItem *>(item)->setIsoText(text(FieldTMax));
        break;
    case ColumnGround:
        item->setText(scaledOrEmpty(text(FieldGround), lengthFactor(m_units), HeightDecimals));
        break;
    case ColumnCourse:
        item->setText(fixedOrEmpty(text(FieldCourse), AngleDecimals));
        break;
    case ColumnWindSpeed:
    case ColumnWindDirection: {
        QString shown;
        const QString east = text(FieldWindE);
        const QString north = text(FieldWindN);
        if (!east.isEmpty() && !north.isEmpty()) {
            const WindSummary wind = windSummary(WindVector{storedNumber(east), storedNumber(north)});
            // + 0.0 turns the -0 of a wind from due north into 0.
            shown = column == ColumnWindSpeed
                        ? fixedPointText(wind.speed * speedFactor(m_units), WindDecimals)
                        : fixedPointText(wind.direction + 0.0, AngleDecimals);
        }
        item->setText(shown);
        break;
    }
    default:
        // ID, file name, description, sample period and the bounding box: as stored, in the
        // field of the same place (the columns after the first two follow the fields).
        item->setText(text(column - 2));
        break;
    }
}

QString LogbookView::fileNameOfRow(int row) const
{
    const QTableWidgetItem *item = m_tableWidget->item(row, ColumnFileName);
    return item ? item->text() : QString();
}

void LogbookView::onDoubleClick(int row, int column)
{
    Q_UNUSED(column)
    const QString fileName = fileNameOfRow(row);
    if (fileName.isEmpty() || !m_mainWindow)
        return;
    if (m_mainWindow->trackShown(fileName))
        m_mainWindow->loadShownTrack(fileName);
    else
        m_mainWindow->loadTrack(fileName);
}

QStringList LogbookView::selectedNames() const
{
    QSet<int> rows;
    for (const QModelIndex &index : m_tableWidget->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    QStringList names;
    for (int row : rows) {
        const QString fileName = fileNameOfRow(row);
        if (!fileName.isEmpty())
            names.append(fileName);
    }
    return names;
}

void LogbookView::onSelectionChanged()
{
    if (m_mainWindow)
        m_mainWindow->setSelectedTracks(selectedNames());
}

void LogbookView::onItemChanged(QTableWidgetItem *item)
{
    if (m_updating || !m_mainWindow)
        return;
    const QString fileName = fileNameOfRow(item->row());
    // The row no longer shows what it was written from: the next rebuild writes it again,
    // whether or not the store takes the change.
    m_writtenRows.remove(fileName);
    if (fileName.isEmpty())
        return;
    // Each operation below rebuilds the table, deleting the item: read it first.
    const int column = item->column();
    const QString text = item->text();
    const bool checked = item->checkState() == Qt::Checked;
    switch (column) {
    case ColumnShown:
        m_mainWindow->showTrack(fileName, checked);
        break;
    case ColumnDescription:
        m_mainWindow->setTrackDescription(fileName, text);
        break;
    // Typed in the units shown; the logbook keeps metres and metres per second.
    case ColumnGround:
        m_mainWindow->setTrackGround(fileName, text.toDouble() / lengthFactor(m_units));
        break;
    case ColumnWindSpeed:
        m_mainWindow->setTrackWindSpeed(fileName, text.toDouble() / speedFactor(m_units));
        break;
    case ColumnWindDirection:
        m_mainWindow->setTrackWindDirection(fileName, text.toDouble());
        break;
    default:
        break;
    }
}

void LogbookView::onSearchTextChanged(const QString &text)
{
    Q_UNUSED(text)
    updateView();
}

void LogbookView::onSearchTextReturn()
{
    focusMainWindow();
}

void LogbookView::focusMainWindow()
{
    if (m_mainWindow)
        m_mainWindow->setFocus();
}

void LogbookView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_searchEdit->hasFocus()) {
        m_searchEdit->clear();
        focusMainWindow();
    }
    // The table passes on the keys it has no use for; the search box and a cell's editor
    // keep their Delete.
    if (event->matches(QKeySequence::Delete)) {
        deleteSelected();
        return;
    }
    QWidget::keyPressEvent(event);
}
