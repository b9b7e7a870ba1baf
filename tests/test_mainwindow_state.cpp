// The main window's shared state and the signals that announce its changes.
#include "app/handoffblock.h"
#include "app/handoffsemaphore.h"
#include "app/handoffsender.h"
#include "app/importworker.h"
#include "app/mainwindow.h"
#include "tests/testfiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Ten rows at 1 Hz on the ground: exit at the first sample, trackTime 0..9.
QByteArray groundTrack(int rows = 10)
{
    // Row i is stamped with second 10 + i, so trackTime t corresponds to 12:34:(10 + t) while the
    // exit is at the first sample. The tests use this to work out stored times. The offset of 10
    // also keeps the field at two digits, and more than 50 rows would run past second 59.
    QByteArray text = TrackFileHeader;
    for (int i = 0; i < rows; ++i)
        text += QStringLiteral("2019-05-10T12:34:%1.000Z,45.0,7.0,500.0,0,0,0,2,3,0.5,0,1,3,9\n")
                    .arg(i + 10)
                    .toLatin1();
    return text;
}

// The message box on screen, if any (a modal one runs its own event loop: timers look for it).
QMessageBox *visibleMessageBox()
{
    // Returns the first visible box in the list. The tests that use it expect one box at a time,
    // and a result of null means that the caller should look again at its next timer shot.
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Answers the next message box with `button`, from inside the box's own event loop.
class MessageBoxAnswer : public QObject
{
public:
    // Has to be created before the call that opens the box, since a modal box does not return
    // until it is answered. The timer fires every 20 ms for as long as the object lives, so it
    // answers each matching box that appears in that time, not just one.
    explicit MessageBoxAnswer(QMessageBox::StandardButton button)
    {
        connect(&m_timer, &QTimer::timeout, this, [button] {
            QMessageBox *box = visibleMessageBox();
            // button() returns null when the box does not offer that answer. Such a box is left
            // open, and the test would wait in it.
            if (box && box->button(button))
                box->button(button)->click();
        });
        m_timer.start(20);
    }

private:
    // Stops with the object, so leaving the scope ends the answering.
    QTimer m_timer;
};

} // namespace

// Each case works on a new window with a new logbook folder, while the track file is written once
// and shared. No case may change ground.csv, as the others count on its ten samples.
class TestMainWindowState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void burstOfRangeChangesIsOneUndoEntry();
    void rangeIsStoredOrdered();
    void undoAndRedoMoveBetweenStacks();
    void zoomToExtentAndEmptyTrack();
    void historyOfDeletedTrackLeavesRangeAlone();
    void openBurstDoesNotReachNextTrack();
    void markPlacement_data();
    void markPlacement();
    void markOnEmptyTrackEmitsNothing();
    void toolSelectionRemembersLastZoomTool_data();
    void toolSelectionRemembersLastZoomTool();
    void changeUnitsTwiceReturns();
    void mapModeEmitsOnlyOnChange();
    void mediaViewsAndCursor();
    void simulationActionAnnouncesMediaCursor();
    void handedOverNamesWaitForOpenMessageBox();
    void handedOverFailuresAreGatheredAndAFloodIsBounded();
    void storedRangeSurvivesReload();
    void selectedTracksEnableDelete();
    void setExitShiftsRangeMarkAndHistory();
    void referenceToolsReturnToLastZoomTool();
    void windToggleTwiceRestoresTrack();
    void settingsDefaultsAndRoundTrip();

private:
    // Gives the case a track of ten samples with trackTime 0 to 9, the range that the expected
    // numbers below start from.
    void loadGroundTrack();

    QTemporaryDir m_dir;
    // Replaced by init() for each case, and resetting it deletes the previous folder.
    QScopedPointer<QTemporaryDir> m_logbook;
    MainWindow *m_window = nullptr;
};

void TestMainWindowState::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile file(m_dir.filePath(QStringLiteral("ground.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when the local QFile goes out of scope, so its full content
    // is on disk before the first case imports it.
    file.write(groundTrack());
}

void TestMainWindowState::init()
{
    // A fresh logbook for every case: nothing stored by an earlier case or run.
    m_logbook.reset(new QTemporaryDir);
    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    // The path has to be stored before the window is created, because the window takes its logbook
    // from there. settingsDefaultsAndRoundTrip() checks that it did. Other keys in the store are
    // left as they are.
    settings.setValue(QStringLiteral("mainWindow/databasePath"), m_logbook->path());
    settings.sync();
    m_window = new MainWindow;
    // A short burst pause keeps the tests from waiting a second per case.
    m_window->setZoomBurstInterval(20);
}

void TestMainWindowState::cleanup()
{
    // The window goes before the next init() replaces the logbook folder, so the folder is not
    // removed under a window that still uses it.
    delete m_window;
    m_window = nullptr;
}

void TestMainWindowState::loadGroundTrack()
{
    m_window->importFile(m_dir.filePath(QStringLiteral("ground.csv")));
    // A failed QCOMPARE leaves only this helper. The calling case is marked as failed but carries
    // on, so its later failures may merely follow from this one.
    QCOMPARE(m_window->sampleCount(), 10);
}

void TestMainWindowState::burstOfRangeChangesIsOneUndoEntry()
{
    loadGroundTrack();
    // The spy is created after the load so that it counts only the two range changes made here.
    QSignalSpy ranges(m_window, &MainWindow::rangeChanged);
    m_window->setViewRange(1, 2);
    m_window->setViewRange(3, 4);
    QCOMPARE(ranges.count(), 2);
    // Both changes are announced at once, but the undo entry is made only when the burst pause of
    // 20 ms has passed. Until then there is nothing to undo. The next line processes events so
    // that the timer can fire.
    QVERIFY(!m_window->zoomHistory().canUndo());
    QTRY_VERIFY(m_window->zoomHistory().canUndo());
    QVERIFY(m_window->action(QStringLiteral("actionUndoZoom"))->isEnabled());

    m_window->undoZoom();
    // The one entry is the range before the burst: the whole track.
    QCOMPARE(m_window->viewLower(), 0.0);
    QCOMPARE(m_window->viewUpper(), 9.0);
    QVERIFY(!m_window->zoomHistory().canUndo());
}

void TestMainWindowState::rangeIsStoredOrdered()
{
    // Given as 5 and -2, the ends come back as -2 and 5. No track is loaded, so this also shows
    // that the range is stored without being limited to samples.
    m_window->setViewRange(5, -2, true);
    QCOMPARE(m_window->viewLower(), -2.0);
    QCOMPARE(m_window->viewUpper(), 5.0);
}

void TestMainWindowState::undoAndRedoMoveBetweenStacks()
{
    loadGroundTrack();
    m_window->setViewRange(2, 3, true);
    // The entry has to be committed before the spy is attached and undo is called. Otherwise the
    // burst would still be open and the stacks empty.
    QTRY_VERIFY(m_window->zoomHistory().canUndo());

    QSignalSpy changes(m_window, &MainWindow::dataChanged);
    QAction *undo = m_window->action(QStringLiteral("actionUndoZoom"));
    QAction *redo = m_window->action(QStringLiteral("actionRedoZoom"));
    // Undo swaps the current range with the entry: 2..3 goes to the redo stack and 0..9 comes
    // back. With only one entry the undo action turns off and the redo action turns on, and
    // redoZoom() below reverses both.
    m_window->undoZoom();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(m_window->viewLower(), 0.0);
    QCOMPARE(m_window->viewUpper(), 9.0);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());

    m_window->redoZoom();
    QCOMPARE(changes.count(), 2);
    QCOMPARE(m_window->viewLower(), 2.0);
    QCOMPARE(m_window->viewUpper(), 3.0);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    // A new change after an undo drops the redo entries.
    m_window->undoZoom();
    m_window->setViewRange(4, 5, true);
    // Polled because the undo history changes only after the burst pause, not inside
    // setViewRange().
    QTRY_VERIFY(!redo->isEnabled());
    QVERIFY(!m_window->zoomHistory().canRedo());
}

void TestMainWindowState::zoomToExtentAndEmptyTrack()
{
    QSignalSpy ranges(m_window, &MainWindow::rangeChanged);
    QVERIFY(!m_window->action(QStringLiteral("actionZoomToExtent"))->isEnabled());
    // Called directly, past the disabled action, to show that the method itself does nothing on an
    // empty track.
    m_window->zoomToExtent();
    QCOMPARE(ranges.count(), 0);

    loadGroundTrack();
    QVERIFY(m_window->action(QStringLiteral("actionZoomToExtent"))->isEnabled());
    m_window->setViewRange(3, 4, true);
    m_window->zoomToExtent();
    // One signal from setViewRange() and one from zoomToExtent(), as the spy was already attached
    // when the track was loaded and counted nothing for that.
    QCOMPARE(ranges.count(), 2);
    QCOMPARE(m_window->viewLower(), 0.0);
    QCOMPARE(m_window->viewUpper(), 9.0);
}

void TestMainWindowState::historyOfDeletedTrackLeavesRangeAlone()
{
    loadGroundTrack();
    m_window->setViewRange(2, 3, true);
    QTRY_VERIFY(m_window->zoomHistory().canUndo());
    // canUndo() is already true from the first range, so it cannot tell when this second one is
    // committed. The stored end of the range can: trackTime 5 is second 10 + 5 = 15. After that
    // the undo stack holds 0..9 and 2..3, and the undo below moves 4..5 to the redo stack.
    m_window->setViewRange(4, 5, true);
    QTRY_COMPARE(m_window->trackValue(m_window->currentTrackName(), QStringLiteral("t_max")),
                 QStringLiteral("2019-05-10T12:34:15.000Z"));
    m_window->undoZoom(); // both stacks hold an entry now
    QVERIFY(m_window->zoomHistory().canUndo() && m_window->zoomHistory().canRedo());

    m_window->setSelectedTracks({m_window->currentTrackName()});
    {
        // The answering object must exist before the call, which blocks in the confirmation box.
        // The braces end it right after, so it cannot answer a later box by accident.
        MessageBoxAnswer yes(QMessageBox::Yes);
        m_window->deleteSelectedTracks();
    }
    QCOMPARE(m_window->sampleCount(), 0);

    // The actions stay enabled, but the deleted track's ranges must not come back.
    QSignalSpy changes(m_window, &MainWindow::dataChanged);
    QSignalSpy database(m_window, &MainWindow::databaseChanged);
    // The range stays at 2..3, where the last undo left it. Neither 0..9 from the undo stack nor
    // 4..5 from the redo stack may be applied, and nothing may be announced or written to the
    // logbook.
    for (const char *name : {"actionUndoZoom", "actionRedoZoom"}) {
        m_window->action(QLatin1String(name))->trigger();
        QCOMPARE(m_window->viewLower(), 2.0);
        QCOMPARE(m_window->viewUpper(), 3.0);
    }
    QCOMPARE(changes.count(), 0);
    QCOMPARE(database.count(), 0);
}

void TestMainWindowState::openBurstDoesNotReachNextTrack()
{
    loadGroundTrack();
    m_window->setViewRange(2, 3); // a burst, still open when the next track loads
    loadGroundTrack();
    // Long past the burst's pause: a commit then would push the previous track's range.
    QTest::qWait(200);
    // The open burst began from 0..9 of the first load. Loading again has to discard it, or the
    // new track would start with an undo entry that is not its own.
    QVERIFY(!m_window->zoomHistory().canUndo());
    QVERIFY(!m_window->action(QStringLiteral("actionUndoZoom"))->isEnabled());
}

void TestMainWindowState::markPlacement_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("shown");

    // The track covers 0 to 9. The limit itself counts as inside, 9.001 does not, and a span is
    // refused as a whole when either end is outside. A span from 6 to 2 stays in that order,
    // unlike a view range, which is sorted.
    QTest::newRow("single inside") << 4.5 << 4.5 << true;
    QTest::newRow("single at the last sample") << 9.0 << 9.0 << true;
    QTest::newRow("single just outside") << 9.001 << 9.001 << false;
    QTest::newRow("span kept in the given order") << 6.0 << 2.0 << true;
    QTest::newRow("span with one end outside") << 2.0 << -0.5 << false;
}

void TestMainWindowState::markPlacement()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(bool, shown);
    loadGroundTrack();
    QSignalSpy cursors(m_window, &MainWindow::cursorChanged);
    // Equal values stand for a single mark. It is read back through the same two getters, with
    // begin and finish both equal to a.
    if (a == b)
        m_window->placeMark(a);
    else
        m_window->placeMarkSpan(a, b);
    // One signal is expected for every row, including those where the mark is refused. The same
    // goes for clearMark() below, which announces itself even when no mark was shown.
    QCOMPARE(cursors.count(), 1);
    QCOMPARE(m_window->hasMark(), shown);
    if (shown) {
        QCOMPARE(m_window->markBegin(), a);
        QCOMPARE(m_window->markFinish(), b);
    }
    m_window->clearMark();
    QCOMPARE(cursors.count(), 2);
    QVERIFY(!m_window->hasMark());
}

void TestMainWindowState::markOnEmptyTrackEmitsNothing()
{
    QSignalSpy cursors(m_window, &MainWindow::cursorChanged);
    // With no samples the calls end without a signal. This differs from a position outside a
    // loaded track, where the mark is hidden and the change is still announced.
    m_window->placeMark(0);
    m_window->placeMarkSpan(0, 1);
    QCOMPARE(cursors.count(), 0);
}

void TestMainWindowState::toolSelectionRemembersLastZoomTool_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("lastZoom");

    // Pan, zoom and measure are remembered as the last zoom tool, while exit, ground and course
    // are not. Choosing measure and then ground therefore leaves Ground active with Measure
    // remembered, and course followed by pan gives Pan for both.
    QTest::newRow("zoom then exit") << "actionZoom" << "actionZero" << int(MainWindow::Zero) << int(MainWindow::Zoom);
    QTest::newRow("measure then ground") << "actionMeasure" << "actionGround" << int(MainWindow::Ground)
                                         << int(MainWindow::Measure);
    QTest::newRow("course then pan") << "actionSetCourse" << "actionPan" << int(MainWindow::Pan) << int(MainWindow::Pan);
}

void TestMainWindowState::toolSelectionRemembersLastZoomTool()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, active);
    QFETCH(int, lastZoom);
    QCOMPARE(m_window->activeTool(), MainWindow::Pan);
    m_window->action(first)->trigger();
    m_window->action(second)->trigger();
    QCOMPARE(int(m_window->activeTool()), active);
    QCOMPARE(int(m_window->lastZoomTool()), lastZoom);
    // The list has to follow the order of the tool enumeration, because the position i is compared
    // with the enumeration value. The loop also shows that exactly one tool action is checked.
    const QStringList tools{"actionPan", "actionZoom", "actionMeasure", "actionZero", "actionGround", "actionSetCourse"};
    for (int i = 0; i < tools.size(); ++i)
        QCOMPARE(m_window->action(tools[i])->isChecked(), i == active);
}

void TestMainWindowState::changeUnitsTwiceReturns()
{
    const UnitSystem start = m_window->unitSystem();
    QCOMPARE(start, Imperial); // with an empty settings store
    QSignalSpy changes(m_window, &MainWindow::dataChanged);
    m_window->changeUnits();
    QCOMPARE(m_window->unitSystem(), Metric);
    m_window->changeUnits();
    QCOMPARE(m_window->unitSystem(), start);
    // One announcement per switch. Ending on the starting unit system does not cancel the first
    // one.
    QCOMPARE(changes.count(), 2);
}

void TestMainWindowState::mapModeEmitsOnlyOnChange()
{
    QSignalSpy modes(m_window, &MainWindow::mapModeChanged);
    m_window->setMapMode(MainWindow::MapIdle);
    // A new window is already in MapIdle, so setting it again is silent. Of the four calls in this
    // case only the step to MapPickPoint and the step back change anything, which gives the two
    // signals.
    QCOMPARE(modes.count(), 0);
    m_window->setMapMode(MainWindow::MapPickPoint);
    m_window->setMapMode(MainWindow::MapPickPoint);
    m_window->setMapMode(MainWindow::MapIdle);
    QCOMPARE(modes.count(), 2);
}

void TestMainWindowState::mediaViewsAndCursor()
{
    QWidget view;
    QSignalSpy media(m_window, &MainWindow::mediaCursorChanged);
    QSignalSpy paused(m_window, &MainWindow::mediaPaused);
    m_window->registerMediaView(&view);
    // The same view is registered twice, yet a single unregister call below ends the active state.
    // Registrations are therefore not counted per view.
    m_window->registerMediaView(&view);
    QVERIFY(m_window->mediaCursorActive());
    m_window->setMediaTime(12.5);
    QCOMPARE(m_window->mediaTime(), 12.5);
    m_window->unregisterMediaView(&view);
    QVERIFY(!m_window->mediaCursorActive());
    m_window->unregisterMediaView(&view);
    // The five signals are two registrations, one time change and two removals. The repeated calls
    // announce themselves too, although they leave the state as it was.
    QCOMPARE(media.count(), 5);
    m_window->requestMediaPause();
    QCOMPARE(paused.count(), 1);
}

void TestMainWindowState::simulationActionAnnouncesMediaCursor()
{
    // Docked in a window that is not on screen, the dock itself reports no visibility change.
    QDockWidget *dock = m_window->findChild<QDockWidget *>(QStringLiteral("simulationView"));
    QVERIFY(dock);
    // Docks the view first, so that the toggles below act on a docked view in a window that is not
    // shown.
    dock->setFloating(false);
    QSignalSpy media(m_window, &MainWindow::mediaCursorChanged);
    QAction *show = m_window->action(QStringLiteral("actionShowSimulationView"));
    show->toggle();
    // Each toggle gives exactly one signal. Two would mean that the action and the dock both
    // announced the same change.
    QCOMPARE(media.count(), 1);
    show->toggle();
    QCOMPARE(media.count(), 2);
}

void TestMainWindowState::handedOverNamesWaitForOpenMessageBox()
{
    // Two files told apart by their length, handed over by the real block while the message
    // box of a failed import is open.
    const QString first = m_dir.filePath(QStringLiteral("ground.csv"));
    const QString second = m_dir.filePath(QStringLiteral("longer.csv"));
    QFile file(second);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(groundTrack(12));
    // Closed by hand because the QFile object lives on to the end of the case, and buffered rows
    // might otherwise not be on disk when the window reads the file.
    file.close();
    // The semaphores outlive their key files: start from the counts of a fresh system.
    HandoffSemaphore freeSlot(QString::fromLatin1(Handoff::freeKey), 1);
    HandoffSemaphore usedSlot(QString::fromLatin1(Handoff::usedKey), 0);
    // The semaphores are system-wide, so an earlier run that ended halfway could have left other
    // counts. One free and none used means that the first name can be sent at once.
    QVERIFY(freeSlot.setValue(1) && usedSlot.setValue(0));

    QVector<int> loads;
    QObject context; // ends the connection with this case
    connect(m_window, &MainWindow::dataLoaded, &context, [&] { loads.append(m_window->sampleCount()); });
    int ticks = 0;
    // The value -1 means that the tenth tick was not reached. Comparing with 0 at the end thus
    // proves both that the box stayed open long enough and that nothing was loaded in that time.
    int loadsWhileOpen = -1;
    QString sendError;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        QMessageBox *box = visibleMessageBox();
        if (!box)
            return;
        // Only shots that find an open box are counted. The first sends both names, the tenth
        // closes the box at least nine intervals of 20 ms later. Sending happens inside the box's
        // event loop, on the same thread that shows the window.
        if (++ticks == 1) {
            for (const QString &name : {first, second}) {
                const HandoffSendResult sent = sendHandoffName(name, 10000);
                if (!sent.ok)
                    sendError = sent.error;
            }
        } else if (ticks == 10) {
            // The box's own event loop has had time to deliver both names.
            loadsWhileOpen = loads.size();
            box->accept();
        }
    });
    closer.start(20);
    // Does not return until the closer has accepted the box, so the sending and the check on the
    // open box are over when the next line runs.
    m_window->importFile(m_dir.filePath(QStringLiteral("missing.csv")));
    QVERIFY2(sendError.isEmpty(), qPrintable(sendError));
    QCOMPARE(loadsWhileOpen, 0);
    // Both names are kept and loaded after the box is closed, in the order in which they were
    // sent: 10 samples, then 12.
    QTRY_COMPARE(loads, (QVector<int>{10, 12}));
}

// Found by attack: names handed over while a message box was open were kept without bound
// (70 000 grew the viewer's memory) and each failing one opened a box of its own. At most
// ImportWorker::maxQueuedNames wait; their failures come in one box, the dropped ones in one
// warning.
void TestMainWindowState::handedOverFailuresAreGatheredAndAFloodIsBounded()
{
    HandoffSemaphore freeSlot(QString::fromLatin1(Handoff::freeKey), 1);
    HandoffSemaphore usedSlot(QString::fromLatin1(Handoff::usedKey), 0);
    QVERIFY(freeSlot.setValue(1) && usedSlot.setValue(0));
    // Three names more than may wait, so that the limit is passed by a known number. None of the
    // files exists, so each name that is kept also fails to import.
    const int handedOver = ImportWorker::maxQueuedNames + 3;
    QVector<QPair<QString, QString>> boxes; // after the first one
    QString sendError;
    // Counts timer shots with an open box, across all boxes. Shot 1 sends the names, shot 10
    // closes the first box without recording it, and each later shot records the box it finds and
    // closes it straight away.
    int ticks = 0;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        QMessageBox *box = visibleMessageBox();
        if (!box)
            return;
        if (++ticks == 1) {
            // Each is taken by the viewer's worker while the box stays open.
            for (int i = 0; i < handedOver && sendError.isEmpty(); ++i) {
                const HandoffSendResult result =
                    sendHandoffName(m_dir.filePath(QStringLiteral("gone-%1.csv").arg(i)), 10000);
                if (!result.ok)
                    sendError = result.error;
            }
        } else if (ticks >= 10) {
            // The box's own event loop has had time to deliver the names.
            if (ticks > 10)
                boxes.append({box->windowTitle(), box->text()});
            box->accept();
        }
    });
    closer.start(20);
    m_window->importFile(m_dir.filePath(QStringLiteral("missing.csv")));
    QVERIFY2(sendError.isEmpty(), qPrintable(sendError));
    // Two boxes are due: one for the failed imports and one for the dropped names. The longer
    // limit allows for a thousand failing imports. The wait after it gives a third box time to
    // appear, which would break the second count.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.size(), 2, 60000);
    QTest::qWait(200);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].first, QStringLiteral("Import failed"));
    QVERIFY2(
        boxes[0].second.startsWith(QStringLiteral("1000 of the handed-over files could not be imported:\n"
                                                  "gone-0.csv: Couldn't read file\n")),
        qPrintable(boxes[0].second.left(200)));
    // Of the 1000 failures, 1000 - 980 = 20 are listed by name and the rest are only counted. The
    // messages are written out with the limit of 1000, so changing ImportWorker::maxQueuedNames
    // means changing these texts too.
    QVERIFY2(boxes[0].second.endsWith(QStringLiteral("... and 980 more")),
             qPrintable(boxes[0].second.right(100)));
    QCOMPARE(boxes[1].second,
             QStringLiteral("3 handed-over files were not imported: more than 1000 were waiting."));
}

void TestMainWindowState::storedRangeSurvivesReload()
{
    loadGroundTrack();
    QSignalSpy database(m_window, &MainWindow::databaseChanged);
    m_window->setViewRange(2.5, 6, true);
    QTRY_VERIFY(m_window->zoomHistory().canUndo());
    QCOMPARE(database.count(), 1);
    const QString name = m_window->currentTrackName();
    // Stored times are absolute. With the exit at second 10, the range 2.5 to 6 becomes 12.5 and
    // 16 seconds. The single database signal shows that the whole change was written in one go.
    QCOMPARE(m_window->trackValue(name, QStringLiteral("t_min")), QStringLiteral("2019-05-10T12:34:12.500Z"));
    QCOMPARE(m_window->trackValue(name, QStringLiteral("t_max")), QStringLiteral("2019-05-10T12:34:16.000Z"));

    // Moving the exit by two seconds moves trackTime, not the stored absolute stretch.
    m_window->setExitAt(2);
    // The spies are attached after the exit has moved, so they count only what restoring does: one
    // dataChanged and no rangeChanged.
    QSignalSpy changes(m_window, &MainWindow::dataChanged);
    QSignalSpy ranges(m_window, &MainWindow::rangeChanged);
    m_window->restoreViewRange(name);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(ranges.count(), 0);
    // The exit now lies at second 12, so the stored 12.5 and 16 read as 0.5 and 4. Restoring also
    // leaves no undo entry, so the user cannot step back to a range from before it.
    QCOMPARE(m_window->viewLower(), 0.5);
    QCOMPARE(m_window->viewUpper(), 4.0);
    QVERIFY(!m_window->action(QStringLiteral("actionUndoZoom"))->isEnabled());
}

void TestMainWindowState::selectedTracksEnableDelete()
{
    QAction *remove = m_window->action(QStringLiteral("actionDeleteTrack"));
    // No track of this name is loaded. The delete action depends only on whether the selection is
    // empty, not on whether the names exist.
    m_window->setSelectedTracks({QStringLiteral("a")});
    QVERIFY(remove->isEnabled());
    m_window->setSelectedTracks({});
    QVERIFY(!remove->isEnabled());
}

void TestMainWindowState::setExitShiftsRangeMarkAndHistory()
{
    loadGroundTrack();
    m_window->setViewRange(2, 8, true);
    QTRY_VERIFY(m_window->zoomHistory().canUndo());
    // Mark, range and history are all filled before the exit moves, because each of them holds
    // trackTime values that have to be shifted.
    m_window->placeMarkSpan(3, 5);
    QSignalSpy changes(m_window, &MainWindow::dataChanged);
    QSignalSpy database(m_window, &MainWindow::databaseChanged);

    m_window->setExitAt(4);
    QCOMPARE(changes.count(), 1);
    QVERIFY(database.count() >= 1);
    // Sample 4 becomes the new zero, so 4 is taken from every trackTime: the range 2..8 turns into
    // -2..4 and the mark 3..5 into -1..1. The same stretch of the track stays in view. The stored
    // exit is second 10 + 4 = 14.
    QCOMPARE(m_window->sampleAt(4).trackTime, 0.0);
    QCOMPARE(m_window->viewLower(), -2.0);
    QCOMPARE(m_window->viewUpper(), 4.0);
    QCOMPARE(m_window->markBegin(), -1.0);
    QCOMPARE(m_window->markFinish(), 1.0);
    QCOMPARE(m_window->trackValue(m_window->currentTrackName(), QStringLiteral("exit")),
             QStringLiteral("2019-05-10T12:34:14.000Z"));

    // The undo entry (the whole track, 0..9 before) moved with the exit.
    m_window->undoZoom();
    // 0..9 less 4 is -4..5. An entry left unshifted would bring back a range that starts at the
    // new exit and runs past the end of the track.
    QCOMPARE(m_window->viewLower(), -4.0);
    QCOMPARE(m_window->viewUpper(), 5.0);
}

void TestMainWindowState::referenceToolsReturnToLastZoomTool()
{
    loadGroundTrack();
    m_window->action(QStringLiteral("actionZoom"))->trigger();
    m_window->action(QStringLiteral("actionZero"))->trigger();
    QCOMPARE(m_window->activeTool(), MainWindow::Zero);
    m_window->setExitAt(1);
    // Setting the exit finishes the job of that tool, so the window goes back to the zoom tool
    // used before it, and the user does not have to choose it again.
    QCOMPARE(m_window->activeTool(), MainWindow::Zoom);

    m_window->action(QStringLiteral("actionGround"))->trigger();
    m_window->setGroundAt(2);
    QCOMPARE(m_window->activeTool(), MainWindow::Zoom);
    // All rows have the same height, so taking the ground from sample 2 makes the elevation of
    // sample 0 zero as well.
    QCOMPARE(m_window->sampleAt(0).elevation, 0.0);

    // A different zoom tool is chosen this time, to show that the return follows the last choice
    // and is not fixed to Zoom. The check mark has to move along with it.
    m_window->action(QStringLiteral("actionMeasure"))->trigger();
    m_window->action(QStringLiteral("actionSetCourse"))->trigger();
    m_window->setCourseAt(2);
    QCOMPARE(m_window->activeTool(), MainWindow::Measure);
    QVERIFY(m_window->action(QStringLiteral("actionMeasure"))->isChecked());
}

void TestMainWindowState::windToggleTwiceRestoresTrack()
{
    loadGroundTrack();
    m_window->setWind(3, -4);
    // A copy, so it keeps the values from before the adjustment while the window changes its own
    // track.
    const TrackData before = m_window->track();
    QSignalSpy changes(m_window, &MainWindow::dataChanged);
    QAction *wind = m_window->action(QStringLiteral("actionWind"));
    m_window->toggleWindAdjustment();
    QVERIFY(m_window->windAdjustment());
    QVERIFY(wind->isChecked());
    // Proves that the adjustment does something. Without this check, a toggle with no effect would
    // pass the comparison below.
    QVERIFY(m_window->sampleAt(9).east != before[9].east);
    m_window->toggleWindAdjustment();
    QVERIFY(!wind->isChecked());
    QCOMPARE(changes.count(), 2);
    for (int i = 0; i < before.size(); ++i) {
        // QCOMPARE allows a tiny relative difference between doubles, so rounding from applying
        // the wind and taking it out again does not fail the case.
        QCOMPARE(m_window->sampleAt(i).east, before[i].east);
        QCOMPARE(m_window->sampleAt(i).north, before[i].north);
        QCOMPARE(m_window->sampleAt(i).heading, before[i].heading);
    }
    const WindSummary summary = m_window->windSummary(m_window->currentTrackName());
    // The wind components 3 and -4 give a speed of sqrt(9 + 16) = 5.
    QCOMPARE(summary.speed, 5.0);
}

void TestMainWindowState::settingsDefaultsAndRoundTrip()
{
    // An empty store: Imperial, 70 kg, 2 m², automatic ground, the logbook where it was put.
    QCOMPARE(m_window->unitSystem(), Imperial);
    QCOMPARE(m_window->mass(), 70.0);
    QCOMPARE(m_window->planformArea(), 2.0);
    QCOMPARE(m_window->pipelineSettings().groundReference, 0);
    QCOMPARE(m_window->databasePath(), m_logbook->path());
    // The database file is already there although no track has been imported, so starting the
    // window is enough to create it.
    QVERIFY(QFile::exists(m_logbook->filePath(QStringLiteral("Kestrova/Kestrova.db"))));

    m_window->changeUnits();
    m_window->setMaxLD(2.5);
    // Deleting a widget sends no close event, so close() is called first, as when the user shuts
    // the window. The second window is kept in m_window, so cleanup() deletes it like any other.
    m_window->close();
    delete m_window;
    m_window = new MainWindow;
    QCOMPARE(m_window->unitSystem(), Metric);
    QCOMPARE(m_window->maxLD(), 2.5);

    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    // init() sets only the logbook path, so these two values would stay in the store. The next run
    // would then start in Metric and fail the checks that expect Imperial at the start.
    settings.remove(QStringLiteral("mainWindow/units"));
    settings.remove(QStringLiteral("mainWindow/maxLD"));
}

// The generated main() creates the QApplication and runs the cases in the order of their
// declaration. The moc output is included below because the test class has no header of its own.
QTEST_MAIN(TestMainWindowState)
#include "test_mainwindow_state.moc"
