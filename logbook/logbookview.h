#pragma once

#include "track/unitsystem.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <QVector>
#include <QWidget>

class MainWindow;
class QAction;
class QMenu;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

// The logbook as a sortable table: every track of the store, filtered by the words typed into
// the search box. It reads the store for display only; every change goes through a MainWindow
// operation, whose databaseChanged brings the view back here to rebuild.
class LogbookView : public QWidget
{
    Q_OBJECT

public:
    // The table's columns. From ColumnId on they follow the logbook's fields, except that the
    // wind's two components are shown as speed and direction.
    enum Column {
        ColumnCurrent = 0,
        ColumnShown,
        ColumnId,
        ColumnFileName,
        ColumnDescription,
        ColumnStartTime,
        ColumnDuration,
        ColumnSamplePeriod,
        ColumnMinLat,
        ColumnMaxLat,
        ColumnMinLon,
        ColumnMaxLon,
        ColumnImportTime,
        ColumnExit,
        ColumnGround,
        ColumnCourse,
        ColumnWindSpeed,
        ColumnWindDirection,
        ColumnRangeLower,
        ColumnRangeUpper,
        ColumnCount
    };

    explicit LogbookView(QWidget *parent = nullptr);
    ~LogbookView() override;

    // Set once, right after construction. Nothing is selected yet.
    void setMainWindow(MainWindow *mainWindow);

    // Sets the widths of the columns shown to their contents (the widest text of any row and
    // the header); the description takes the room that is left. A column the user has
    // resized keeps its width. Every rebuild ends with it.
    void fitColumns();

public slots:
    void updateView();

private slots:
    void onDoubleClick(int row, int column);
    void onSelectionChanged();
    void onItemChanged(QTableWidgetItem *item);
    void onSearchTextChanged(const QString &text);
    void onSearchTextReturn();
    void showContextMenu(const QPoint &position);
    void openCurrentRow();
    void showSelectedBeside(bool shown);
    void deleteSelected();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // What one row of the table shows: the store's fields and the two marks that come from
    // the main window.
    struct RowContent
    {
        QVector<QVariant> fields;
        bool current = false;
        bool shown = false;
    };
    // Where a row of a rebuild comes from: the table row that shows its track (-1 for none)
    // or the cells it had when it last left the table, and whether these show it as the
    // store has it now.
    struct RowSource
    {
        int oldRow = -1;
        QVector<QTableWidgetItem *> detached;
        bool same = false;
    };

    void setupForm();
    void setupHeader();
    // A rebuild when the unit system the numbers are shown in has changed.
    void onDataChanged();
    UnitSystem units() const;
    // An empty cell of the column's kind, with the column's flags.
    static QTableWidgetItem *createItem(int column);
    // Writes the content of a row's field(s) into the cell of that column.
    void setCell(QTableWidgetItem *item, int column, const RowContent &row) const;
    RowContent rowContent(QVector<QVariant> fields) const;
    // Brings the table to the rows given, in store order; see placeRows in the source.
    void placeRows(QVector<RowContent> rows);
    QVector<RowSource> rowSources(const QVector<RowContent> &rows) const;
    // Remembers what the rows now in the table were written from.
    void noteWrittenRows(const QVector<RowContent> &rows, const QVector<RowSource> &sources,
                         const QVector<int> &order);
    // Drops the rows kept out of the table that the last rebuild did not place.
    void dropDetachedRows();
    // The order of the rows under the header's sort indicator.
    QVector<int> sortedRows(const QVector<RowContent> &rows, const QVector<RowSource> &sources) const;
    QString fileNameOfRow(int row) const;
    // The tracks of the selected rows, in no particular order.
    QStringList selectedNames() const;
    void focusMainWindow();
    // The rows' menu: Open, Show Beside and Delete.
    void setupContextMenu();

    QLineEdit *m_searchEdit = nullptr;
    QTableWidget *m_tableWidget = nullptr;
    QMenu *m_rowMenu = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_besideAction = nullptr;
    QAction *m_deleteAction = nullptr;
    MainWindow *m_mainWindow = nullptr;
    bool m_updating = false;
    // What a row of the table was last written from, and where it was put then (a click on
    // the header may have moved it since).
    struct WrittenRow
    {
        RowContent content;
        int row = -1;
        // The cells of a row that a search left out, kept for when it comes back.
        QVector<QTableWidgetItem *> detached;
        unsigned rebuild = 0;
    };
    // By track name. A row whose track comes back from the store unchanged keeps its cells;
    // a cell changed in the table drops its row from here, so the next rebuild writes it.
    QHash<QString, WrittenRow> m_writtenRows;
    unsigned m_rebuild = 0;
    // The unit system of the numbers shown.
    UnitSystem m_units = Metric;
    // Columns whose width the user has set, which the fit leaves alone.
    QSet<int> m_userSized;
    bool m_fitting = false;
};
