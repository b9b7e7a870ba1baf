// How the track views look at the sizes a dock takes: tick labels that never touch or leave the
// view, texts and markers inside the axis rectangle. Measured from the plot's own ticks and
// the font metrics, on the wingsuit sample.
#include "app/mainwindow.h"
#include "plot/dataplot.h"
#include "plot/fittedticker.h"
#include "views/dataview.h"
#include "views/liftdragplot.h"
#include "views/orthoview.h"
#include "views/windplot.h"

#include <QDockWidget>
#include <QFontMetricsF>
#include <QtTest>

namespace {

// The rectangles of an axis's tick labels in pixels, in tick order.
QVector<QRectF> tickLabelRects(const QCPAxis *axis)
{
    const QFontMetricsF metrics(axis->tickLabelFont());
    const QVector<double> ticks = axis->tickVector();
    const QVector<QString> labels = axis->tickVectorLabels();
    const QRect rect = axis->axisRect()->rect();
    QVector<QRectF> rects;
    for (int i = 0; i < ticks.size(); ++i) {
        const double p = axis->coordToPixel(ticks[i]);
        const double w = metrics.horizontalAdvance(labels[i]), h = metrics.height();
        if (axis->orientation() == Qt::Horizontal)
            rects.append(QRectF(p - w / 2, rect.bottom() + axis->tickLabelPadding(), w, h));
        else
            rects.append(QRectF(rect.left() - axis->tickLabelPadding() - w, p - h / 2, w, h));
    }
    return rects;
}

// Empty when the labels are apart, inside the widget and at least the given number; else what
// is wrong.
QString tickLabelFault(const QCustomPlot *plot, const QCPAxis *axis, int minimum)
{
    const QVector<QRectF> rects = tickLabelRects(axis);
    const QVector<QString> labels = axis->tickVectorLabels();
    if (labels.size() - labels.count(QString()) < minimum)
        return QStringLiteral("%1 tick label(s): %2")
            .arg(labels.size())
            .arg(QStringList(labels.toList()).join(QLatin1Char(' ')));
    const QRectF widget = QRectF(plot->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (int i = 0; i < rects.size(); ++i) {
        if (labels[i].isEmpty())
            continue; // a label left out at an end
        if (!widget.contains(rects[i]))
            return QStringLiteral("'%1' leaves the view").arg(labels[i]);
        if (i > 0) {
            // Apart by a gap, not only not overlapping: "-2000010000" reads as one number.
            if (labels[i - 1].isEmpty())
                continue;
            const QRectF grown = rects[i - 1].adjusted(-2, -2, 2, 2);
            if (grown.intersects(rects[i]))
                return QStringLiteral("'%1' touches '%2'").arg(labels[i - 1], labels[i]);
        }
    }
    return QString();
}

bool insideAxisRect(const QCustomPlot *plot, const QRectF &r)
{
    return QRectF(plot->axisRect()->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(r);
}

QRectF textRect(QCPItemText *text)
{
    return QRectF(text->topLeft->pixelPosition(), text->bottomRight->pixelPosition()).normalized();
}

} // namespace

class TestViewLooks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void projectionTickLabelsApart_data();
    void projectionTickLabelsApart();
    void cornerTextsInside_data();
    void cornerTextsInside();
    void viewpointMarkersInside_data();
    void viewpointMarkersInside();
    void docksInsideWindow();
    void dataPlotTickLabelsApart_data();
    void dataPlotTickLabelsApart();

private:
    QCustomPlot *showView(const QString &dockName, const QSize &size);

    MainWindow *m_window = nullptr;
};

void TestViewLooks::initTestCase()
{
    m_window = new MainWindow;
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->importFile(QStringLiteral(KV_SOURCE_DIR "/resources/samples/wingsuit.csv"));
    QVERIFY(m_window->sampleCount() > 0);
    m_window->zoomToExtent();
}

void TestViewLooks::cleanupTestCase()
{
    delete m_window;
}

// The dock floating at the given size, its view redrawn for it.
QCustomPlot *TestViewLooks::showView(const QString &dockName, const QSize &size)
{
    auto *dock = m_window->findChild<QDockWidget *>(dockName);
    if (!dock)
        return nullptr;
    dock->setFloating(true);
    dock->show();
    if (!QTest::qWaitForWindowExposed(dock))
        return nullptr;
    auto *plot = qobject_cast<QCustomPlot *>(dock->widget());
    if (!plot)
        return nullptr;
    // The dock's frame and title take their share; the view gets the size asked for.
    dock->resize(size + (dock->size() - plot->size()));
    QCoreApplication::processEvents();
    plot->replot();
    return plot->size() == size ? plot : nullptr;
}

void TestViewLooks::projectionTickLabelsApart_data()
{
    QTest::addColumn<QString>("dock");
    QTest::addColumn<int>("units");
    QTest::addColumn<QSize>("size");
    for (const char *dock : {"topView", "leftView", "frontView"})
        for (int units : {0, 1})
            for (const QSize &size : {QSize(150, 150), QSize(150, 400), QSize(600, 150), QSize(600, 400)})
                QTest::addRow("%s %s %dx%d", dock, units ? "ft" : "m", size.width(), size.height())
                    << dock << units << size;
}

void TestViewLooks::projectionTickLabelsApart()
{
    QFETCH(QString, dock);
    QFETCH(int, units);
    QFETCH(QSize, size);
    if (m_window->unitSystem() != units)
        m_window->changeUnits();
    QCustomPlot *plot = showView(dock, size);
    QVERIFY(plot);
    // A label every 150 pixels at least, one at least on the smallest axis.
    QCOMPARE(tickLabelFault(plot, plot->xAxis, std::max(1, size.width() / 150)), QString());
    QCOMPARE(tickLabelFault(plot, plot->yAxis, std::max(1, size.height() / 150)), QString());
}

void TestViewLooks::cornerTextsInside_data()
{
    QTest::addColumn<QString>("dock");
    QTest::addColumn<QSize>("size");
    for (const char *dock : {"windView", "liftDragView", "orthoView"})
        for (const QSize &size : {QSize(150, 150), QSize(175, 175), QSize(300, 200), QSize(600, 400)})
            QTest::addRow("%s %dx%d", dock, size.width(), size.height()) << dock << size;
}

// The result texts of the wind view and the drag polar, and the ortho view's zoom text, lie
// inside the axis rectangle (it may shrink them), and so does the ortho view's axis symbol.
void TestViewLooks::cornerTextsInside()
{
    QFETCH(QString, dock);
    QFETCH(QSize, size);
    QCustomPlot *plot = showView(dock, size);
    QVERIFY(plot);
    if (auto *ortho = qobject_cast<OrthoView *>(plot)) {
        QWheelEvent event(plot->rect().center(), plot->mapToGlobal(plot->rect().center()), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(ortho, &event);
        plot->replot();
    }
    int texts = 0;
    for (int i = 0; i < plot->itemCount(); ++i) {
        if (auto *text = qobject_cast<QCPItemText *>(plot->item(i))) {
            ++texts;
            QVERIFY2(insideAxisRect(plot, textRect(text)), qPrintable(text->text()));
        }
        if (auto *line = qobject_cast<QCPItemLine *>(plot->item(i))) {
            for (const QPointF &p : {line->start->pixelPosition(), line->end->pixelPosition()})
                QVERIFY(insideAxisRect(plot, QRectF(p, QSizeF(0.01, 0.01))));
        }
    }
    QCOMPARE(texts, 1);
    // The drag polar's axis labels, centred on the axis rectangle, fit the view.
    const QRect rect = plot->axisRect()->rect();
    for (const QCPAxis *axis : {plot->xAxis, plot->yAxis}) {
        const bool horizontal = axis->orientation() == Qt::Horizontal;
        const double centre = horizontal ? rect.center().x() : rect.center().y();
        const double end = horizontal ? plot->width() : plot->height();
        const double half = QFontMetricsF(axis->labelFont()).horizontalAdvance(axis->label()) / 2;
        QVERIFY2(centre - half >= 0 && centre + half <= end, qPrintable(axis->label()));
    }
}

void TestViewLooks::viewpointMarkersInside_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("120x150") << QSize(120, 150);
    QTest::newRow("150x150") << QSize(150, 150);
    QTest::newRow("600x300") << QSize(600, 300);
}

// The Top view's two viewpoint discs (red: the front view's, blue: the side view's) are drawn
// whole, at the right and bottom edges of the axis rectangle, and its north arrow inside it.
void TestViewLooks::viewpointMarkersInside()
{
    QFETCH(QSize, size);
    QCustomPlot *plot = showView(QStringLiteral("topView"), size);
    QVERIFY(plot);
    int discs = 0;
    for (int i = 0; i < plot->graphCount(); ++i) {
        QCPGraph *g = plot->graph(i);
        if (g->dataCount() != 1 || g->scatterStyle().shape() != QCPScatterStyle::ssDisc ||
            g->scatterStyle().size() < 12)
            continue;
        ++discs;
        const auto d = g->data()->at(0);
        const QPointF c(plot->xAxis->coordToPixel(d->key), plot->yAxis->coordToPixel(d->value));
        const double r = g->scatterStyle().size() / 2;
        QVERIFY2(insideAxisRect(plot, QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)),
                 qPrintable(QStringLiteral("%1 at %2,%3 in %4,%5 %6x%7")
                                .arg(g->pen().color().name())
                                .arg(c.x())
                                .arg(c.y())
                                .arg(plot->axisRect()->rect().x())
                                .arg(plot->axisRect()->rect().y())
                                .arg(plot->axisRect()->rect().width())
                                .arg(plot->axisRect()->rect().height())));
    }
    QCOMPARE(discs, 2);
    // And the north arrow.
    int arrows = 0;
    for (int i = 0; i < plot->itemCount(); ++i)
        if (auto *line = qobject_cast<QCPItemLine *>(plot->item(i))) {
            ++arrows;
            for (const QPointF &p : {line->start->pixelPosition(), line->end->pixelPosition()})
                QVERIFY(insideAxisRect(plot, QRectF(p, QSizeF(0.01, 0.01))));
        }
    QCOMPARE(arrows, 1);
}

// Seven docks in the bottom row of a 1600 pixel window: every one is drawn whole inside it,
// none pushed past the window's edge by the others' minimum sizes.
void TestViewLooks::docksInsideWindow()
{
    auto *window = new MainWindow;
    window->resize(1600, 1000);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    for (const char *name : {"orthoView", "windView", "liftDragView"}) {
        auto *dock = window->findChild<QDockWidget *>(QLatin1String(name));
        QVERIFY(dock);
        dock->show();
    }
    QCoreApplication::processEvents();
    for (QDockWidget *dock : window->findChildren<QDockWidget *>()) {
        if (!dock->isVisible() || dock->isFloating())
            continue;
        const QRect r(dock->mapTo(window, QPoint()), dock->size());
        QVERIFY2(window->rect().contains(r), qPrintable(dock->objectName()));
    }
    QCOMPARE(window->width(), 1600);
    delete window;
}

void TestViewLooks::dataPlotTickLabelsApart_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("first start") << QSize(600, 450);
    QTest::newRow("narrow") << QSize(300, 450);
    QTest::newRow("large") << QSize(1600, 1000);
}

void TestViewLooks::dataPlotTickLabelsApart()
{
    QFETCH(QSize, size);
    m_window->resize(size);
    QCoreApplication::processEvents();
    DataPlot *plot = m_window->dataPlot();
    plot->replot();
    QCOMPARE(tickLabelFault(plot, plot->xAxis, 2), QString());
    QCOMPARE(tickLabelFault(plot, plot->yAxis, 2), QString());
}

QTEST_MAIN(TestViewLooks)
#include "test_viewlooks.moc"
