#include "logbook/logbookview.h"

#include "app/mainwindow.h"
#include "logbook/durationitem.h"
#include "logbook/realitem.h"
#include "logbook/timeitem.h"
#include "logbook/tracksearch.h"
#include "track/trackvaluetext.h"
#include "track/trackwind.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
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
    m_tableWidget->verticalHeader()->setVisible(false);
    layout->addWidget(m_tableWidget);
}

void LogbookView::setMainWindow(MainWindow *mainWindow)
{
    m_mainWindow = mainWindow;
    m_mainWindow->setSelectedTracks(QStringList());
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

    for (int column : {ColumnShown, ColumnId, ColumnFileName, ColumnMinLat, ColumnMaxLat, ColumnMinLon,
                       ColumnMaxLon, ColumnCourse, ColumnRangeLower, ColumnRangeUpper})
        m_tableWidget->setColumnHidden(column, true);

    m_tableWidget->setHorizontalHeaderLabels({QString(),
                                              QString(),
                                              tr("ID"),
                                              tr("File Name"),
                                              tr("Description"),
                                              tr("Start Time"),
                                              tr("Duration"),
                                              tr("Sample Period"),
                                              tr("Minimum Latitude"),
                                              tr("Maximum Latitude"),
                                              tr("Minimum Longitude"),
                                              tr("Maximum Longitude"),
                                              tr("Import Time"),
                                              tr("Exit Time"),
                                              tr("Ground Elevation"),
                                              tr("Course Angle"),
                                              tr("Wind Speed"),
                                              tr("Wind Direction"),
                                              tr("Range Lower"),
                                              tr("Range Upper")});
}

void LogbookView::updateView()
{
    m_updating = true;

    TrackRows found;
    // Without an open logbook there is nothing to list; opening it has said why already.
    if (m_mainWindow && m_mainWindow->trackStore().isOpen()) {
        found = m_mainWindow->trackStore().findTracks(m_searchEdit->text());
        for (const StoreMessage &message : found.messages)
            QMessageBox::critical(nullptr, message.title, message.text);
    }

    // Nothing of the old rows stays: their selection goes (and is announced), an open editor
    // closes. The cells themselves are written anew below, every one of them; the table's
    // items are reused, since freeing and making 20 of them per row is most of the cost of
    // a rebuild of a large logbook.
    m_tableWidget->clearSelection();
    m_tableWidget->reset();
    setupHeader();
    const int rowCount = found.rows.size();
    const QVector<int> order = sortedRows(found.rows);
    m_tableWidget->setRowCount(rowCount);
    {
        // No change signal per cell: the table is repainted once at the end.
        const QSignalBlocker blocker(m_tableWidget->model());
        for (int row = 0; row < rowCount; ++row) {
            for (int column = 0; column < ColumnCount; ++column) {
                QTableWidgetItem *item = m_tableWidget->item(row, column);
                if (!item) {
                    item = createItem(column);
                    m_tableWidget->setItem(row, column, item);
                }
                setCell(item, column, found.rows[order[row]]);
            }
        }
    }
    m_tableWidget->viewport()->update();
    m_updating = false;
}

QVector<int> LogbookView::sortedRows(const QVector<QVector<QVariant>> &rows) const
{
    QVector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    const QHeaderView *header = m_tableWidget->horizontalHeader();
    const int column = header->sortIndicatorSection();
    if (column < 0 || column >= ColumnCount)
        return order;
    // The cells of the sorted column, compared as the table's own sort does and in the same
    // stable order, so that a rebuild shows the rows as a click on the header would.
    std::vector<std::unique_ptr<QTableWidgetItem>> cells(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        cells[row].reset(createItem(column));
        setCell(cells[row].get(), column, rows[row]);
    }
    if (header->sortIndicatorOrder() == Qt::AscendingOrder)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return *cells[a] < *cells[b]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return *cells[b] < *cells[a]; });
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

void LogbookView::setCell(QTableWidgetItem *item, int column, const QVector<QVariant> &fields) const
{
    // A row from a store of another layout could be shorter: missing fields read as unset.
    const auto text = [&fields](int field) {
        return field < fields.size() ? fields.at(field).toString() : QString();
    };
    switch (column) {
    case ColumnCurrent: {
        const bool current = m_mainWindow && text(FieldFileName) == m_mainWindow->currentTrackName();
        item->setIcon(current ? style()->standardIcon(QStyle::SP_MediaPlay) : QIcon());
        break;
    }
    case ColumnShown:
        item->setCheckState(m_mainWindow && m_mainWindow->trackShown(text(FieldFileName)) ? Qt::Checked
                                                                                          : Qt::Unchecked);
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
        item->setText(fixedOrEmpty(text(FieldGround), HeightDecimals));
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
            shown = column == ColumnWindSpeed ? fixedPointText(wind.speed, WindDecimals)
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

void LogbookView::onSelectionChanged()
{
    if (!m_mainWindow)
        return;
    QSet<int> rows;
    for (const QModelIndex &index : m_tableWidget->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    QStringList names;
    for (int row : rows) {
        const QString fileName = fileNameOfRow(row);
        if (!fileName.isEmpty())
            names.append(fileName);
    }
    m_mainWindow->setSelectedTracks(names);
}

void LogbookView::onItemChanged(QTableWidgetItem *item)
{
    if (m_updating || !m_mainWindow)
        return;
    const QString fileName = fileNameOfRow(item->row());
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
    case ColumnGround:
        m_mainWindow->setTrackGround(fileName, text.toDouble());
        break;
    case ColumnWindSpeed:
        m_mainWindow->setTrackWindSpeed(fileName, text.toDouble());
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
    QWidget::keyPressEvent(event);
}
