// The readout window's own layout of its rich text: every row where a text document puts it,
// columns apart by a gap that keeps numbers apart, colours readable on the tip, and anything
// beyond the readouts' tags refused (the window then shows a text document).
#include "plot/plotreadout.h"
#include "plot/plotvalue.h"
#include "plot/plotvaluefactory.h"
#include "plot/readablecolor.h"
#include "plot/readoutlayout.h"
#include "plot/readouttip.h"

#include <QAbstractTextDocumentLayout>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QToolTip>
#include <QtTest>

namespace {

// Builds three fixes one second apart, starting 995 ms before midnight UTC, so fix 0 lies on one
// day and fixes 1 and 2 on the next. A range from 0 to 0.9 s therefore stays within a day, while
// one from 0 to 2 s crosses midnight. Height, fall speed and distance change from fix to fix, so
// readouts at different times carry different numbers.
TrackData track()
{
    TrackData track;
    for (int i = 0; i < 3; ++i) {
        TrackSample s;
        s.time =
            QDateTime::fromString(QStringLiteral("2019-05-10T23:59:59.005Z"), Qt::ISODateWithMs).addSecs(i);
        s.trackTime = i;
        s.lat = 51.05 + i * 1e-4;
        s.lon = -7.25;
        s.hMSL = 1234.5 - 50 * i;
        s.elevation = 800 - 50 * i;
        s.velN = 20;
        s.velD = 50 + i;
        // Distances come out as 0, 20 and 40, so the range 5 to 30 used against distance has both
        // ends between fixes.
        s.distance2D = s.distance3D = 20 * i;
        track.append(s);
    }
    return track;
}

// One line of text and its top left corner, in the form both layouts are brought to for
// comparison.
struct PlacedLine
{
    QString text;
    QPointF topLeft;
    // Set for later columns and centred lines, whose x depends on the column gap that a text
    // document does not have.
    bool freeX = false; // x not compared
};

// Where a text document lays out each line: tables as wide as their text needs, no line
// wrapped. A centred paragraph outside the tables centres over the document's width.
QVector<PlacedLine> documentLines(const QString &html, const QFont &font, QSizeF &size)
{
    // No text width is set, so the document takes the width its content asks for and lines do not
    // wrap. That is what lets lineAt(0) below stand for the whole block.
    QTextDocument document;
    document.setDefaultFont(font);
    // A text document has a margin by default, which would shift each position and enlarge the
    // size.
    document.setDocumentMargin(0);
    document.setHtml(html);
    size = document.size();
    QVector<PlacedLine> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Empty blocks, such as those a document keeps around a table, have no counterpart to
        // compare. The caller leaves out empty lines too, so that both lists pair up by index.
        if (block.text().isEmpty())
            continue;
        const QRectF box = document.documentLayout()->blockBoundingRect(block);
        const QTextLine line = block.layout()->lineAt(0);
        // The line's position is relative to its block, so the block's corner is added.
        // cursorToX(0) gives where the first character starts, which includes the shift of a
        // centred or right aligned cell.
        QPointF topLeft = box.topLeft() + QPointF(line.cursorToX(0), line.y());
        // Outside a table the centre is worked out by hand from the final width: a heading 40 wide
        // in a document 100 wide starts at 30. Text in a cell keeps the x found above, since it
        // centres over its cell and not over the document.
        if (!block.textList() && !QTextCursor(block).currentTable() &&
            (block.blockFormat().alignment() & Qt::AlignHCenter))
            topLeft.setX((size.width() - line.naturalTextWidth()) / 2);
        lines.append({block.text(), topLeft});
    }
    return lines;
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds, and
// QFETCH reads that row's columns. A failing QVERIFY or QCOMPARE returns from the function it
// stands in, so the checks are kept in the slots themselves and the helpers above only return
// data.
class TestReadoutLayout : public QObject
{
    Q_OBJECT

private slots:
    void placesLinesAsATextDocument_data();
    void placesLinesAsATextDocument();
    void refusesOtherRichText_data();
    void refusesOtherRichText();
    void columnsStandApart();
    void readableColours_data();
    void readableColours();
    void tipPaintsReadableColours();
    void windowShowsEitherKind();
    void repaintedLinesLeaveTheSamePictureAsAFullPaint();
};

void TestReadoutLayout::placesLinesAsATextDocument_data()
{
    QTest::addColumn<QString>("html");
    const TrackData fixes = track();
    QVector<PlotValue *> xValues = createXAxisValues();
    QVector<PlotValue *> yValues = createYAxisValues();
    for (PlotValue *value : qAsConst(yValues))
        value->visible = true;
    const PlotReadoutValues values{xValues, yValues, 0, Metric};
    QTest::newRow("cursor, every value") << cursorReadoutText(fixes, values, 0.5);
    QTest::newRow("range within a day") << rangeReadoutText(fixes, values, 0, 0.9);
    QTest::newRow("range over midnight") << rangeReadoutText(fixes, values, 0, 2);
    const PlotReadoutValues totalDistance{xValues, yValues, 2, Imperial};
    QTest::newRow("range against total distance") << rangeReadoutText(fixes, totalDistance, 5, 30);
    // The rows already hold finished strings, so the values are no longer needed once the last
    // readout text is made.
    qDeleteAll(xValues);
    qDeleteAll(yValues);

    QTest::newRow("narrow table widened by its text")
        << QStringLiteral("<table width='50'><tr><td>a longer label</td><td>1</td></tr></table>");
    QTest::newRow("wide table, uneven rows") << QStringLiteral(
        "<table width='500'><tr><td>a</td></tr><tr><td>bb</td><td>ccc</td><td>d</td></tr></table>");
    QTest::newRow("heading wider than its table, spaces")
        << QStringLiteral("<p align='center'><u>a heading   wider than the table</u></p>"
                          "<table width='100'><tr><td align='center'>x</td></tr></table>");
    QTest::newRow("left paragraph, then a table")
        << QStringLiteral("<p style='color:#123456;'>left</p><table width='200'><tr><td "
                          "align='center'>middle</td></tr></table>");
}

void TestReadoutLayout::placesLinesAsATextDocument()
{
    QFETCH(QString, html);
    // Both layouts must measure with the same font, the one the tip really uses, or widths and
    // line heights would differ for no fault of the layout.
    const QFont font = ReadoutTip().font();
    ReadoutLayout layout;
    QVERIFY(layout.setText(html, font));
    QSizeF documentSize;
    const QVector<PlacedLine> expected = documentLines(html, font, documentSize);
    QVector<PlacedLine> placed;
    // Columns after the first stand farther apart than in the document, which makes a table
    // wider, and the headings centred over it move with it.
    const QVector<ReadoutLayout::Line> &lines = layout.lines();
    for (int i = 0; i < lines.size(); ++i) {
        const ReadoutLayout::Line &line = lines[i];
        // Cells of one row share the same top, so a line with the top of the line before it is in
        // a second or later column. The test looks at the unfiltered list: a cell after an empty
        // first cell still counts as a later column.
        const bool laterColumn = i > 0 && lines[i - 1].box.top() == line.box.top();
        if (!line.text.isEmpty())
            placed.append({line.text, QPointF(line.textLeft(), line.box.top()), laterColumn || line.centred});
    }

    // Checked before the loop, which indexes both lists with the same i.
    QCOMPARE(placed.size(), expected.size());
    for (int i = 0; i < placed.size(); ++i) {
        QCOMPARE(placed[i].text, expected[i].text);
        QPointF off = placed[i].topLeft - expected[i].topLeft;
        if (placed[i].freeX)
            off.setX(0);
        // The document rounds some positions to whole pixels.
        QVERIFY2(
            qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1,
            qPrintable(QStringLiteral("%1 off by %2, %3").arg(placed[i].text).arg(off.x()).arg(off.y())));
    }
    // The column gaps may make the layout wider than the document but never narrower, beyond a
    // pixel of rounding. They add no height, so the height is compared both ways.
    QVERIFY(layout.size().width() >= documentSize.width() - 1);
    QVERIFY(qAbs(layout.size().height() - documentSize.height()) <= 1);
}

// The measure readout's columns touched ("(+41.5714)[69.2334/..."): every cell's text ends at
// least the width of two digits before the next cell of its row begins.
void TestReadoutLayout::columnsStandApart()
{
    const TrackData fixes = track();
    QVector<PlotValue *> xValues = createXAxisValues();
    QVector<PlotValue *> yValues = createYAxisValues();
    for (PlotValue *value : qAsConst(yValues))
        value->visible = true;
    const QFont font = ReadoutTip().font();
    // Taken from the font, so the demand grows with the text size. With digits 7 wide the gap is
    // 14, and after a text ending at x = 100 the next may begin no earlier than 99.5 + 14 = 113.5.
    const qreal gap = 2 * QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
    for (const QString &html : {rangeReadoutText(fixes, {xValues, yValues, 0, Metric}, 0, 1.9),
                                cursorReadoutText(fixes, {xValues, yValues, 0, Imperial}, 0.5)}) {
        ReadoutLayout layout;
        QVERIFY(layout.setText(html, font));
        const QVector<ReadoutLayout::Line> &lines = layout.lines();
        int pairs = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const ReadoutLayout::Line &a = lines[i - 1], &b = lines[i];
            // Different tops mean that b starts a new row. An empty cell has no text that could
            // touch its neighbour.
            if (a.box.top() != b.box.top() || a.text.isEmpty())
                continue;
            ++pairs;
            QVERIFY2(a.textLeft() + a.textWidth + gap - 0.5 <= b.textLeft(), qPrintable(a.text + b.text));
        }
        // Guards against passing without having compared anything, as would happen if the readouts
        // came out empty or in a single column.
        QVERIFY(pairs > 10);
    }
    qDeleteAll(xValues);
    qDeleteAll(yValues);
}

void TestReadoutLayout::readableColours_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("background");
    QTest::newRow("green on a light tip") << QColor(Qt::green) << QColor(255, 255, 220);
    QTest::newRow("yellow on white") << QColor(Qt::yellow) << QColor(Qt::white);
    QTest::newRow("cyan on white") << QColor(Qt::cyan) << QColor(Qt::white);
    QTest::newRow("blue on a dark tip") << QColor(Qt::blue) << QColor(40, 40, 40);
    // The one row that is readable from the start, which exercises the demand that such a colour
    // comes back unchanged.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white);
}

// Each colour reads on its background with a contrast of 4.5 at least, keeping its hue; one
// that does already is left as it is.
void TestReadoutLayout::readableColours()
{
    QFETCH(QColor, color);
    QFETCH(QColor, background);
    const QColor readable = readableColor(color, background);
    QVERIFY(contrastRatio(readable, background) >= 4.5);
    // Black, white and greys have no hue and give -1, so the hue is compared only for real
    // colours. The rows that reach this comparison have hues from 60 to 240, far from the wrap at
    // 360, so a plain difference is enough.
    if (contrastRatio(color, background) >= 4.5)
        QCOMPARE(readable, color);
    else if (color.hslHue() >= 0)
        QVERIFY(qAbs(readable.hslHue() - color.hslHue()) <= 2);
}

// The green rows of a readout are painted darker on the tip than their pure green.
void TestReadoutLayout::tipPaintsReadableColours()
{
    const QPoint pos = QGuiApplication::primaryScreen()->availableGeometry().center();
    ReadoutTip tip;
    // Wide, heavy letters give strokes with pixels in the full text colour, not just edges blended
    // with the background.
    tip.showText(
        pos, QStringLiteral("<table width='100'><tr style='color:#00ff00;'><td>MMMMMMMM</td></tr></table>"));
    const QImage image = tip.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor background = tip.palette().color(QPalette::ToolTipBase);
    bool pureGreen = false, readableGreen = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Both flags gather over the whole picture: a single pure green pixel fails the test,
            // while one readable green pixel is enough to show that the text was painted.
            pureGreen |= c == QColor(Qt::green);
            // Green must be more than twice the stronger of red and blue, which keeps grey or
            // black pixels from passing as green text on contrast alone.
            readableGreen |=
                c.green() > 2 * std::max(c.red(), c.blue()) && contrastRatio(c, background) >= 4.5;
        }
    QVERIFY(!pureGreen);
    QVERIFY(readableGreen);
}

// Each row departs in one way from what the layout takes, so a failure names the rule that was
// loosened. Several are valid HTML that a text document can show; others are broken off or wrongly
// nested.
void TestReadoutLayout::refusesOtherRichText_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain text") << QStringLiteral("plain");
    QTest::newRow("bold") << QStringLiteral("<p><b>x</b></p>");
    QTest::newRow("entity") << QStringLiteral("<table><tr><td>a &amp; b</td></tr></table>");
    QTest::newRow("relative width") << QStringLiteral("<table width='50%'><tr><td>x</td></tr></table>");
    QTest::newRow("unclosed cell") << QStringLiteral("<table><tr><td>x");
    QTest::newRow("cell outside a table") << QStringLiteral("<td>x</td>");
    QTest::newRow("partly underlined") << QStringLiteral("<p><u>a</u> b</p>");
    QTest::newRow("nested underline") << QStringLiteral("<p><u><u>a</u></u></p>");
    QTest::newRow("other style") << QStringLiteral("<p style='font-weight:bold'>x</p>");
    QTest::newRow("bad colour") << QStringLiteral("<p style='color:nocolour;'>x</p>");
    QTest::newRow("other attribute") << QStringLiteral("<table border='1'><tr><td>x</td></tr></table>");
    QTest::newRow("unquoted attribute") << QStringLiteral("<table width=300><tr><td>x</td></tr></table>");
    QTest::newRow("table without rows") << QStringLiteral("<table width='300'></table>");
    QTest::newRow("unterminated tag") << QStringLiteral("<table width='300'");
}

void TestReadoutLayout::refusesOtherRichText()
{
    QFETCH(QString, html);
    ReadoutLayout layout;
    QVERIFY(!layout.setText(html, QToolTip::font()));
    // A refused text must leave no lines behind, not even those read before the offending part, as
    // in the unclosed cell.
    QVERIFY(layout.lines().isEmpty());
}

void TestReadoutLayout::windowShowsEitherKind()
{
    // Whichever way the text is laid out, the window takes its size from it.
    const QPoint pos = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The two texts differ only in the border attribute. It puts the second outside what the
    // layout accepts, so the window falls back to a text document. The width of 300 leaves room
    // for the column gap, so both kinds should come to the same size.
    for (const QString &html :
         {QStringLiteral("<table width='300'><tr><td>Elevation (m)</td><td>1</td></tr></table>"),
          QStringLiteral(
              "<table width='300' border='0'><tr><td>Elevation (m)</td><td>1</td></tr></table>")}) {
        ReadoutTip tip;
        tip.showText(pos, html);
        QSizeF documentSize;
        documentLines(html, tip.font(), documentSize);
        // The window is expected to be 8 pixels larger than the text each way: a document 300 wide
        // needs a tip from 307 to 309 wide.
        QVERIFY(qAbs(tip.width() - 8 - documentSize.width()) <= 1);
        QVERIFY(qAbs(tip.height() - 8 - documentSize.height()) <= 1);
        QVERIFY(!tip.grab().isNull());
    }
}

void TestReadoutLayout::repaintedLinesLeaveTheSamePictureAsAFullPaint()
{
    // A new readout in the same layout repaints only its changed lines; a line missed would
    // stay on screen with its old text.
    const TrackData fixes = track();
    QVector<PlotValue *> xValues = createXAxisValues();
    QVector<PlotValue *> yValues = createYAxisValues();
    yValues[0]->visible = yValues[1]->visible = true;
    const PlotReadoutValues values{xValues, yValues, 0, Metric};
    // The order matters, as each text is shown over the one before. Cursor after cursor and range
    // after range can keep the layout and change only some lines; cursor to range, and to a text
    // document and back, change the layout itself.
    const QStringList texts = {
        cursorReadoutText(fixes, values, 0.25),
        cursorReadoutText(fixes, values, 0.5),
        cursorReadoutText(fixes, values, 1.5),
        rangeReadoutText(fixes, values, 0, 1.5),
        rangeReadoutText(fixes, values, 0, 1.75),
        cursorReadoutText(fixes, values, 1.75),
        QStringLiteral("<table border='0'><tr><td>a document</td></tr></table>"),
        cursorReadoutText(fixes, values, 0.75),
    };
    const QPoint pos = QGuiApplication::primaryScreen()->availableGeometry().center();
    // One tip serves the whole sequence. A new one for each text would start with a full paint and
    // could not show leftovers.
    ReadoutTip tip;
    for (const QString &text : texts) {
        tip.showText(pos, text);
        // Lets the pending paint reach the window before its picture is taken.
        QCoreApplication::processEvents();
        const QImage shown =
            tip.screen()->grabWindow(tip.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        // The screen picture holds whatever the partial repaints have left, while grab() renders
        // the widget afresh. Both are brought to the same pixel format so that the comparison is
        // of pixels alone.
        QCOMPARE(shown, tip.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
    qDeleteAll(xValues);
    qDeleteAll(yValues);
}

// Creates the application object before any slot runs; fonts, screens and the tip's window depend
// on it.
QTEST_MAIN(TestReadoutLayout)
#include "test_readoutlayout.moc"
