// The PPC lane in the real map page, and a lane end picked by pressing and dragging on the
// page: the pointer events go through the page and the bridge like a user's.
#include "app/mainwindow.h"
#include "scoring/ppcscoring.h"
#include "scoring/scoringform.h"
#include "scoring/scoringview.h"
#include "tests/logbooktesting.h"
#include "tests/pagescript.h"
#include "tests/scoringtesting.h"
#include "tests/testfiles.h"
#include "views/mapcore.h"
#include "views/mapview.h"

#include <QAbstractButton>
#include <QAction>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>

#include <cmath>

namespace {

// The page's annotations as [[lat, lng], ...] per annotation, polygons by their outer ring.
const char *annotationsScript = "JSON.stringify(annotations.map(function (a) {"
                                "  var ll = a.getLatLngs(); if (a instanceof L.Polygon) ll = ll[0];"
                                "  return ll.map(function (p) { return [p.lat, p.lng]; }); }))";

// A path as the page's script lists it.
QVariantList pagePath(const QVariantList &path)
{
    QVariantList points;
    for (const QVariant &p : path)
        points.append(QVariant(QVariantList{p.toMap().value("lat"), p.toMap().value("lng")}));
    return points;
}

} // namespace

class TestScoringMap : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void laneReachesThePage();
    void laneEndFollowsADragOnThePage();

private:
    QVariant js(const QString &script) { return evalJs(m_view->page(), script); }
    PPCScoring *ppc() const { return qobject_cast<PPCScoring *>(m_window->scoringMethodAt(0)); }
    // A pointer event on the map element at a map position.
    void pointer(const char *type, double lat, double lng)
    {
        js(QStringLiteral("(function () {"
                          "  var p = map.latLngToContainerPoint([%2, %3]);"
                          "  var r = map.getContainer().getBoundingClientRect();"
                          "  map.getContainer().dispatchEvent(new MouseEvent('%1', {bubbles: true,"
                          "      clientX: r.left + p.x, clientY: r.top + p.y, buttons: 1}));"
                          "})()")
               .arg(QLatin1String(type))
               .arg(lat, 0, 'g', 17)
               .arg(lng, 0, 'g', 17));
    }

    QTemporaryDir m_files;
    QString m_divePath;
    QScopedPointer<QTemporaryDir> m_logbook;
    MainWindow *m_window = nullptr;
    MapView *m_view = nullptr;
};

void TestScoringMap::initTestCase()
{
    m_divePath = m_files.filePath(QStringLiteral("dive.csv"));
    QVERIFY(writeFile(m_divePath, Dive::csv()));
}

void TestScoringMap::init()
{
    m_logbook.reset(new QTemporaryDir);
    m_window = windowOnLogbook(*m_logbook);
    m_window->resize(900, 700);
    m_window->action(QStringLiteral("actionShowScoringView"))->setChecked(true);
    m_window->show();
    m_view = m_window->findChild<MapView *>();
    QTRY_VERIFY_WITH_TIMEOUT(m_view->isPageReady(), 20000);
    QVERIFY(loadTrack(m_window, m_divePath, Dive::exitRow));
    ppc()->setLaneEnd(0.004, 10.03);
    ppc()->setLaneDrawn(true);
    // The page has fitted the track and reported its box.
    QTRY_VERIFY(m_view->bounds().neLng > 10.02 && m_view->bounds().swLng < 10.01);
}

void TestScoringMap::cleanup()
{
    delete m_window;
    m_window = nullptr;
    m_view = nullptr;
}

void TestScoringMap::laneReachesThePage()
{
    QSignalSpy lines(m_view->core(), &MapCore::addPolyline);
    QSignalSpy areas(m_view->core(), &MapCore::addPolygon);
    m_view->updateView();
    QCOMPARE(lines.count(), 1);
    QCOMPARE(areas.count(), 1);
    const QVariantList expected{pagePath(lines.first().first().toList()),
                                pagePath(areas.first().first().toList())};
    // The same numbers, to the bit.
    QTRY_COMPARE(
        QJsonDocument::fromJson(js(QLatin1String(annotationsScript)).toString().toUtf8()).toVariant(),
        QVariant(expected));
    // Blue line, translucent blue area without outline.
    QCOMPARE(
        js(QStringLiteral("annotations[0].options.color + ' ' + annotations[0].options.weight")).toString(),
        QStringLiteral("#0000FF 2"));
    QCOMPARE(js(QStringLiteral(
                    "annotations[1].options.fillColor + ' ' + annotations[1].options.fillOpacity + ' ' +"
                    "annotations[1].options.stroke"))
                 .toString(),
             QStringLiteral("#0000FF 0.2 false"));

    // Hiding the dock takes the lane off the map.
    m_window->action(QStringLiteral("actionShowScoringView"))->setChecked(false);
    QTRY_COMPARE(js(QStringLiteral("annotations.length")).toInt(), 0);
}

void TestScoringMap::laneEndFollowsADragOnThePage()
{
    ScoringForm *form = m_window->findChild<ScoringView *>()->form(0);
    form->findChild<QAbstractButton *>(QStringLiteral("endGlobeButton"))->click();
    QCOMPARE(m_window->mapMode(), int(MainWindow::MapPickPoint));
    QTRY_COMPARE(js(QStringLiteral("map.dragging.enabled()")).toBool(), false);
    // The page turns pixels into positions: two pixels of slack.
    const double slack = 2 * (m_view->bounds().neLng - m_view->bounds().swLng) / m_view->width();
    const auto near = [slack](double a, double b) { return std::abs(a - b) < slack; };

    pointer("mousemove", 0.001, 10.012);
    pointer("mousedown", 0.001, 10.012);
    QTRY_VERIFY(m_view->dragging());
    QVERIFY(near(ppc()->endLatitude(), 0.001));
    QVERIFY(near(ppc()->endLongitude(), 10.012));
    pointer("mousemove", 0.002, 10.016);
    pointer("mousemove", -0.002, 10.02);
    QTRY_VERIFY(near(ppc()->endLongitude(), 10.02));
    QVERIFY(near(ppc()->endLatitude(), -0.002));
    QCOMPARE(m_window->mapMode(), int(MainWindow::MapPickPoint));
    // The lane on the page starts where the mouse is.
    QTRY_COMPARE(js(QStringLiteral("annotations[0].getLatLngs()[0].lng")).toDouble(), ppc()->endLongitude());

    js(QStringLiteral("document.dispatchEvent(new MouseEvent('mouseup', {bubbles: true}))"));
    QTRY_COMPARE(m_window->mapMode(), int(MainWindow::MapIdle));
    QVERIFY(!m_view->dragging());
    QTRY_COMPARE(js(QStringLiteral("map.dragging.enabled()")).toBool(), true);
    const double end = ppc()->endLongitude();
    pointer("mousemove", 0.003, 10.025);
    QTest::qWait(100);
    QCOMPARE(ppc()->endLongitude(), end);
}

QTEST_MAIN(TestScoringMap)
#include "test_scoringmap.moc"
