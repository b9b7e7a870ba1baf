#pragma once

#include <QVariant>
#include <QVector>
#include <QWidget>

class MainWindow;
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

    // Set once, right after construction. Nothing is selected yet.
    void setMainWindow(MainWindow *mainWindow);

public slots:
    void updateView();

private slots:
    void onDoubleClick(int row, int column);
    void onSelectionChanged();
    void onItemChanged(QTableWidgetItem *item);
    void onSearchTextChanged(const QString &text);
    void onSearchTextReturn();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setupForm();
    void setupHeader();
    // An empty cell of the column's kind, with the column's flags.
    static QTableWidgetItem *createItem(int column);
    // Writes the content of a row's field(s) into the cell of that column.
    void setCell(QTableWidgetItem *item, int column, const QVector<QVariant> &fields) const;
    // The order of the rows under the header's sort indicator.
    QVector<int> sortedRows(const QVector<QVector<QVariant>> &rows) const;
    QString fileNameOfRow(int row) const;
    void focusMainWindow();

    QLineEdit *m_searchEdit = nullptr;
    QTableWidget *m_tableWidget = nullptr;
    MainWindow *m_mainWindow = nullptr;
    bool m_updating = false;
};
