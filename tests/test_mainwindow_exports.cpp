// File → Export KML / Track / Plot from the window: through the real save dialog, into a
// writable file and into one that cannot be written.
#include "app/mainwindow.h"
#include "logbooktesting.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// In the save dialog the next command opens: records the file it suggests, then picks
// `fileName` (or cancels when it is empty).
void answerSaveDialog(const QString &fileName, QString &suggested)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, fileName, &suggested] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (suggested.isNull())
            suggested = dialog->selectedFiles().value(0);
        if (fileName.isEmpty()) {
            timer->stop();
            timer->deleteLater();
            dialog->reject();
            return;
        }
        // Typed, as a user does (selectFile leaves a name field that has the focus as it is).
        // The folder's listing, read in the background, may still select a file or replace the
        // text: then the next tick types it again.
        // A file selected in the listing would win over the typed name.
        for (QAbstractItemView *listing : dialog->findChildren<QAbstractItemView *>())
            if (listing->selectionModel())
                listing->selectionModel()->clearSelection();
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(fileName);
        if (!dialog->selectedFiles().value(0).startsWith(fileName)) // with the extension added
            return;
        timer->stop();
        timer->deleteLater();
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection); // protected, a slot
    });
    timer->start(10);
}

void answerSaveDialog(const QString &fileName)
{
    static QString ignored;
    ignored = QString();
    answerSaveDialog(fileName, ignored);
}

} // namespace

class TestMainWindowExports : public QObject
{
    Q_OBJECT

private slots:
    void exportsWriteOrEndSilently_data();
    void exportsWriteOrEndSilently();
    void exportsSuggestTrackNameAndAddExtension_data();
    void exportsSuggestTrackNameAndAddExtension();
};

void TestMainWindowExports::exportsWriteOrEndSilently_data()
{
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QString>("folderKey");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("firstLine");

    QTest::newRow("kml") << "actionExportKML" << "kmlFolder" << ".kml"
                         << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    QTest::newRow("track") << "actionExportTrack" << "trackFolder" << ".csv"
                           << QByteArray("time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,gpsFix,numSV");
    QTest::newRow("plot") << "actionExportPlot" << "plotFolder" << ".csv" << QByteArray("Time (s),Elevation (ft)");
}

void TestMainWindowExports::exportsWriteOrEndSilently()
{
    QFETCH(QString, actionName);
    QFETCH(QString, folderKey);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, firstLine);

    QTemporaryDir base;
    QScopedPointer<MainWindow> window(windowOnLogbook(base));
    const QString track = base.filePath(QStringLiteral("ground.csv"));
    QVERIFY(writeFile(track, groundTrackCsv(QDateTime(QDate(2019, 5, 10), QTime(12, 0), Qt::UTC), 10)));
    window->importFile(track);
    QCOMPARE(window->sampleCount(), 10);
    BoxAnswerer boxes;

    // A folder that does not exist: no file, no message, the choice still remembered.
    const QString unwritable = base.filePath(QStringLiteral("missing/out") + suffix);
    answerSaveDialog(unwritable);
    window->action(actionName)->trigger();
    QVERIFY(!QFile::exists(unwritable));
    QVERIFY(boxes.boxes.isEmpty());
    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    QCOMPARE(settings.value(folderKey).toString(), unwritable);

    const QString writable = base.filePath(QStringLiteral("out") + suffix);
    answerSaveDialog(writable);
    window->action(actionName)->trigger();
    QFile written(writable);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readLine().trimmed(), firstLine);
    QVERIFY(boxes.boxes.isEmpty());
}

void TestMainWindowExports::exportsSuggestTrackNameAndAddExtension_data()
{
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("firstSuggestion"); // in the imported track's folder
    QTest::newRow("kml") << "actionExportKML"
                         << "kml"
                         << "jump.kml";
    // The track's own file is there already: not offered for overwriting.
    QTest::newRow("track") << "actionExportTrack"
                           << "csv"
                           << "jump (2).csv";
    QTest::newRow("plot") << "actionExportPlot"
                          << "csv"
                          << "jump (2).csv";
}

void TestMainWindowExports::exportsSuggestTrackNameAndAddExtension()
{
    QFETCH(QString, actionName);
    QFETCH(QString, extension);
    QFETCH(QString, firstSuggestion);

    // A dot in a folder's name made the dialog take the whole path for one with an extension.
    QTemporaryDir base(QDir::tempPath() + QStringLiteral("/jumps.2019-XXXXXX"));
    QScopedPointer<MainWindow> window(windowOnLogbook(base));
    QVERIFY(QDir(base.path()).mkpath(QStringLiteral("in")) &&
            QDir(base.path()).mkpath(QStringLiteral("out")));
    const QString track = base.filePath(QStringLiteral("in/jump.csv"));
    QVERIFY(writeFile(track, groundTrackCsv(QDateTime(QDate(2019, 5, 10), QTime(12, 0), Qt::UTC), 10)));
    window->importFile(track);
    BoxAnswerer boxes;

    // Typed without an extension: the export gets it.
    QString suggested;
    answerSaveDialog(base.filePath(QStringLiteral("out/mine")), suggested);
    window->action(actionName)->trigger();
    QCOMPARE(suggested, base.filePath(QStringLiteral("in/") + firstSuggestion));
    QVERIFY(QFile::exists(base.filePath(QStringLiteral("out/mine.") + extension)));
    QVERIFY(!QFile::exists(base.filePath(QStringLiteral("out/mine"))));

    // The next one starts in the folder of the last export, with the track's name again.
    suggested = QString();
    answerSaveDialog(QString(), suggested);
    window->action(actionName)->trigger();
    QCOMPARE(suggested, base.filePath(QStringLiteral("out/jump.") + extension));
    QVERIFY(boxes.boxes.isEmpty());

    // Typed once more: the file there now is not replaced without asking (the answer is No).
    const QString mine = base.filePath(QStringLiteral("out/mine.") + extension);
    QVERIFY(writeFile(mine, "kept"));
    answerSaveDialog(base.filePath(QStringLiteral("out/mine")));
    window->action(actionName)->trigger();
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes[0].text.contains(QStringLiteral("already exists")), qPrintable(boxes.boxes[0].text));
    QCOMPARE(readFile(mine), QByteArray("kept"));
}

QTEST_MAIN(TestMainWindowExports)
#include "test_mainwindow_exports.moc"
