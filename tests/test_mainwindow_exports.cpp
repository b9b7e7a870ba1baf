// File → Export KML / Track / Plot from the window: through the real save dialog, into a
// writable file and into one that cannot be written.
#include "app/mainwindow.h"
#include "logbooktesting.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Picks `fileName` in the save dialog the next command opens.
void answerSaveDialog(const QString &fileName)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, fileName] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        dialog->selectFile(fileName);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    timer->start(10);
}

} // namespace

class TestMainWindowExports : public QObject
{
    Q_OBJECT

private slots:
    void exportsWriteOrEndSilently_data();
    void exportsWriteOrEndSilently();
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

QTEST_MAIN(TestMainWindowExports)
#include "test_mainwindow_exports.moc"
