// The map page with a tile service of the deployment that tries to put script into the page:
// its credit line reaches the page as text and plain links only, and its key stays out of the
// page's own address.
#include "app/mainwindow.h"
#include "tests/logbooktesting.h"
#include "tests/pagescript.h"
#include "views/mapview.h"

#include <QWebEnginePage>
#include <QtTest>

namespace {

const char *const Key = "secret-key-4711";
const char *const TileUrl = "https://tiles.example/{z}/{x}/{y}.png?key={apiKey}";
// A credit line as a hostile or careless deployment might write it.
const char *const Attribution =
    "Tiles by Example <img src=x onerror=\"core.message('script ran')\">"
    "<a href=\"https://tiles.example/terms\" onclick=\"core.message('clicked')\">terms</a> "
    "<a href=\"javascript:core.message('link ran')\">not a link</a>"
    "<script>core.message('inline ran')</script><b onmouseover=\"core.message('hover')\">bold</b>";

} // namespace

class TestMapPage : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        // Read by the deployment configuration at its first use, below.
        qputenv("KESTROVA_MAP_TILE_URL", TileUrl);
        qputenv("KESTROVA_MAP_API_KEY", Key);
        qputenv("KESTROVA_MAP_TILE_ATTRIBUTION", Attribution);
    }

private slots:
    void creditLineTakesNoHtmlFromOutside();
};

// Found by attack: the credit line went into the page as HTML, and an <img onerror> in it ran
// script in the page with the `core` bridge; the page's address (the text of the page, set as
// a data: URL) carried the map key.
void TestMapPage::creditLineTakesNoHtmlFromOutside()
{
    BoxAnswerer boxes; // a box would be the injected script's

    MainWindow window;
    window.resize(900, 700);
    window.show();
    auto *view = window.findChild<MapView *>();
    QVERIFY(view && view->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(view->isPageReady(), 20000);
    QWebEnginePage *page = view->page();
    const auto js = [page](const QString &script) { return evalJs(page, script); };

    // The tile service arrived whole.
    QCOMPARE(js(QStringLiteral("(function () { var u = null; map.eachLayer(function (l) {"
                               " if (l instanceof L.TileLayer) u = l._url + ' ' + l.options.apiKey; });"
                               " return u; })()"))
                 .toString(),
             QStringLiteral("%1 %2").arg(QLatin1String(TileUrl), QLatin1String(Key)));
    // Its key is not in the page's address.
    QVERIFY2(!page->url().toString().contains(QLatin1String(Key)),
             qPrintable(page->url().toString().left(200)));
    QVERIFY(!page->requestedUrl().toString().contains(QLatin1String(Key)));
    QVERIFY(!js(QStringLiteral("document.location.href")).toString().contains(QLatin1String(Key)));

    // The credit line is text and links the page built itself: no element of the configured
    // HTML, no handler, no script link.
    const QString credit = QStringLiteral("document.querySelector('.leaflet-control-attribution')");
    QTRY_VERIFY(
        js(credit + QStringLiteral(".textContent")).toString().contains(QLatin1String("Tiles by Example")));
    QCOMPARE(js(credit + QStringLiteral(".querySelectorAll('img, script, b').length")).toInt(), 0);
    QCOMPARE(js(QStringLiteral("Array.prototype.filter.call(%1.querySelectorAll('*'), function (e) {"
                               " return Array.prototype.some.call(e.attributes, function (a) {"
                               " return a.name.indexOf('on') === 0; }); }).length")
                    .arg(credit))
                 .toInt(),
             0);
    const QStringList hrefs = js(QStringLiteral("Array.prototype.map.call(%1.querySelectorAll('a'),"
                                                " function (a) { return a.getAttribute('href'); })")
                                     .arg(credit))
                                  .toStringList();
    QVERIFY2(hrefs.contains(QStringLiteral("https://tiles.example/terms")), qPrintable(hrefs.join(' ')));
    for (const QString &href : hrefs)
        QVERIFY2(href.startsWith(QLatin1String("https://")) || href.startsWith(QLatin1String("http://")),
                 qPrintable(href));
    const QString text = js(credit + QStringLiteral(".textContent")).toString();
    QVERIFY2(text.contains(QLatin1String("terms")) && text.contains(QLatin1String("not a link")) &&
                 text.contains(QLatin1String("bold")),
             qPrintable(text));

    // Nothing of it ran, not even when the pointer goes over it.
    js(credit + QStringLiteral(".querySelectorAll('*').forEach(function (e) {"
                               " e.dispatchEvent(new MouseEvent('mouseover', {bubbles: true})); })"));
    QTest::qWait(500);
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));
}

QTEST_MAIN(TestMapPage)
#include "test_mappage.moc"
