/*
 * Lays out and paints the small HTML subset that the readouts use. setText parses the text with a
 * strict state machine into blocks, rows and cells, then turns each cell into a line with a box
 * and a prepared static text, which paint draws. Input the parser does not know makes setText
 * return false with an empty layout. m_lines and m_texts run in parallel, index by index, and must
 * be filled together. changedArea compares the lines of two layouts, so that a repaint can be
 * limited to what differs.
 */
#include "plot/readoutlayout.h"

#include "plot/readablecolor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Between rows and around the cells, as rich-text tables have it by default.
const qreal CellSpacing = 2;

struct Cell
{
    QString text;
    bool centred = false;
    std::optional<bool> underlined; // set by the first run of visible text
};

struct Row
{
    // Invalid when the tag names no colour; paint then uses its textColor argument.
    QColor color;
    QVector<Cell> cells;
};

// A table, or a paragraph as one row of one cell.
struct Block
{
    bool table = false;
    qreal width = 0;
    QVector<Row> rows;
};

struct Tag
{
    QString name;
    bool closing = false;
    // Names are in lower case, values as written; a repeated attribute keeps its last value.
    QHash<QString, QString> attributes;
};

// "<name a='v' b=\"w\">" or "</name>"; false for anything else.
bool parseTag(const QString &tagText, Tag &tag)
{
    int i = 0;
    const int n = tagText.size();
    auto skipSpaces = [&] {
        while (i < n && tagText.at(i).isSpace())
            ++i;
    };
    auto word = [&] {
        const int start = i;
        while (i < n && (tagText.at(i).isLetterOrNumber() || tagText.at(i) == QLatin1Char('-')))
            ++i;
        return tagText.mid(start, i - start).toLower();
    };
    if (i < n && tagText.at(i) == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    tag.name = word();
    if (tag.name.isEmpty())
        return false;
    // Spaces are skipped before the first attribute and after each one, so trailing spaces end the
    // loop instead of failing as a nameless attribute. For "table width='300'" one pass stores
    // width = 300.
    for (skipSpaces(); i < n; skipSpaces()) {
        if (tag.closing)
            return false;
        const QString name = word();
        skipSpaces();
        if (name.isEmpty() || i >= n || tagText.at(i) != QLatin1Char('='))
            return false;
        ++i;
        skipSpaces();
        if (i >= n || (tagText.at(i) != QLatin1Char('\'') && tagText.at(i) != QLatin1Char('"')))
            return false;
        const QChar quote = tagText.at(i++);
        const int end = tagText.indexOf(quote, i);
        if (end < 0)
            return false;
        tag.attributes.insert(name, tagText.mid(i, end - i));
        i = end + 1;
    }
    return true;
}

// An unexpected attribute has to fail the parse, otherwise its formatting would be dropped without
// notice.
bool onlyAttributes(const Tag &tag, std::initializer_list<const char *> allowed)
{
    for (auto it = tag.attributes.cbegin(); it != tag.attributes.cend(); ++it)
        if (std::none_of(allowed.begin(), allowed.end(),
                         [&](const char *name) { return it.key() == QLatin1String(name); }))
            return false;
    return true;
}

// "color:NAME;" and nothing else; absent gives an invalid colour.
bool parseStyle(const Tag &tag, QColor &color)
{
    const auto it = tag.attributes.constFind(QStringLiteral("style"));
    if (it == tag.attributes.cend())
        return true;
    const QStringList declarations = it->split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &declaration : declarations) {
        // "color:red; " splits into "color:red" and a blank piece, which is no declaration.
        if (declaration.trimmed().isEmpty())
            continue;
        const int colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0 || declaration.left(colon).trimmed().toLower() != QLatin1String("color"))
            return false;
        color = QColor(declaration.mid(colon + 1).trimmed());
        if (!color.isValid())
            return false;
    }
    return true;
}

// A missing align counts as left. Any other value, such as right, returns false, because a cell
// can only be left-aligned or centred.
bool parseAlignment(const Tag &tag, bool &centred)
{
    const QString align = tag.attributes.value(QStringLiteral("align"), QStringLiteral("left")).toLower();
    centred = align == QLatin1String("center");
    return centred || align == QLatin1String("left");
}

// The readout's tags as blocks; nothing for any other text.
std::optional<QVector<Block>> parseReadout(const QString &html)
{
    // Top is outside any block. A paragraph goes from Top straight to InCell, since its one row
    // and cell have no tags of their own.
    enum State { Top, InTable, InRow, InCell };
    State state = Top;
    bool underline = false;
    QVector<Block> blocks;
    // Valid only in state InCell, which is entered right after a cell has been appended.
    auto cell = [&]() -> Cell & { return blocks.last().rows.last().cells.last(); };

    int i = 0;
    const int n = html.size();
    while (i < n) {
        if (html.at(i) != QLatin1Char('<')) {
            int end = html.indexOf(QLatin1Char('<'), i);
            if (end < 0)
                end = n;
            const QString text = html.mid(i, end - i);
            i = end;
            // White space between tags is just indentation and is dropped. Inside a cell it may
            // separate words, so it is kept, but it does not decide whether the cell is
            // underlined.
            if (text.trimmed().isEmpty()) {
                if (state == InCell)
                    cell().text += text;
                continue;
            }
            // Entities are not decoded here, so a text with "&" is refused rather than shown raw.
            if (state != InCell || text.contains(QLatin1Char('&')) || text.contains(QLatin1Char('>')))
                return std::nullopt;
            if (cell().underlined && *cell().underlined != underline)
                return std::nullopt; // partly underlined
            cell().underlined = underline;
            cell().text += text;
            continue;
        }
        const int close = html.indexOf(QLatin1Char('>'), i);
        Tag tag;
        if (close < 0 || !parseTag(html.mid(i + 1, close - i - 1), tag))
            return std::nullopt;
        i = close + 1;

        const QString &name = tag.name;
        // Tells which closing tag ends the open cell: "p" for a paragraph, "td" in a table.
        const bool paragraph = !blocks.isEmpty() && !blocks.last().table;
        if (name == QLatin1String("u") && state == InCell && tag.attributes.isEmpty()) {
            // An opening tag needs underline to be false, a closing tag needs it true. A second
            // "<u>" compares true with false and is refused.
            if (underline == tag.closing)
                underline = !tag.closing;
            else
                return std::nullopt; // nested or unbalanced
        } else if (state == Top && !tag.closing && name == QLatin1String("table")) {
            if (!onlyAttributes(tag, {"width"}))
                return std::nullopt;
            Block block;
            block.table = true;
            bool ok = true;
            // A missing width gives 0, which sets no minimum. A value such as "50%" is not an
            // integer and fails the parse.
            block.width = tag.attributes.value(QStringLiteral("width"), QStringLiteral("0")).toInt(&ok);
            if (!ok || block.width < 0)
                return std::nullopt;
            blocks.append(block);
            state = InTable;
        } else if (state == Top && !tag.closing && name == QLatin1String("p")) {
            Row row;
            Cell paragraphCell;
            if (!onlyAttributes(tag, {"style", "align"}) || !parseStyle(tag, row.color) ||
                !parseAlignment(tag, paragraphCell.centred))
                return std::nullopt;
            row.cells.append(paragraphCell);
            blocks.append(Block{false, 0, {row}});
            state = InCell;
        } else if (state == InCell && tag.closing && name == QLatin1String(paragraph ? "p" : "td")) {
            // An underline must end in the cell where it began, or it would run on into the next
            // one.
            if (underline)
                return std::nullopt;
            state = paragraph ? Top : InRow;
        } else if (state == InTable && name == QLatin1String("table") && tag.closing) {
            if (blocks.last().rows.isEmpty())
                return std::nullopt;
            state = Top;
        } else if (state == InTable && name == QLatin1String("tr") && !tag.closing) {
            Row row;
            if (!onlyAttributes(tag, {"style"}) || !parseStyle(tag, row.color))
                return std::nullopt;
            blocks.last().rows.append(row);
            state = InRow;
        } else if (state == InRow && name == QLatin1String("tr") && tag.closing) {
            state = InTable;
        } else if (state == InRow && name == QLatin1String("td") && !tag.closing) {
            Cell tableCell;
            if (!onlyAttributes(tag, {"align"}) || !parseAlignment(tag, tableCell.centred))
                return std::nullopt;
            blocks.last().rows.last().cells.append(tableCell);
            state = InCell;
        } else {
            return std::nullopt;
        }
    }
    // Text that stops inside a block is refused as a whole, and so is text with no block at all.
    if (state != Top || blocks.isEmpty())
        return std::nullopt;
    return blocks;
}

} // namespace

// Returns the static text for one string, preparing it only when it is not in the cache. Copy the
// result before the next call, which may clear the hash that holds it.
const QStaticText &ReadoutLayout::preparedText(const QString &text, bool underlined)
{
    // Plain and underlined texts have separate hashes, since the same string is prepared with a
    // different font in each.
    QHash<QString, QStaticText> &texts = m_prepared[underlined];
    // The size is checked before inserting, so a hash holds at most 513 texts.
    if (texts.size() > 512)
        texts.clear(); // the labels come back soon, the numbers seldom
    auto it = texts.find(text);
    if (it == texts.end()) {
        QFont font = m_font;
        font.setUnderline(underlined);
        QStaticText prepared(text);
        // Without this QStaticText would guess the format and could read a text as rich text.
        prepared.setTextFormat(Qt::PlainText);
        prepared.setPerformanceHint(QStaticText::AggressiveCaching);
        prepared.prepare(QTransform(), font);
        it = texts.insert(text, prepared);
    }
    return *it;
}

// Parses, prepares the texts, and places every line. The old layout is cleared first, so after a
// failed parse there are no lines and the size is empty.
bool ReadoutLayout::setText(const QString &html, const QFont &font)
{
    m_lines.clear();
    m_texts.clear();
    m_size = QSizeF();
    const std::optional<QVector<Block>> blocks = parseReadout(html);
    if (!blocks)
        return false;
    // The cached texts were prepared with the old font and would have the wrong widths.
    if (font != m_font) {
        m_font = font;
        m_prepared[0].clear();
        m_prepared[1].clear();
    }
    const QFontMetricsF metrics(m_font);
    const qreal lineHeight = metrics.height();
    // Between columns: the rich-text tables' two pixels let "(+41.5714)[69.2334/...]" run
    // together; the width of two digits keeps each number apart from the next.
    const qreal columnGap = std::max(CellSpacing, std::ceil(2 * metrics.horizontalAdvance(QLatin1Char('0'))));
    // Appends to m_texts but leaves m_lines to the caller, who must append the returned line
    // before the next call; paint pairs the two by index.
    auto lineFor = [this](const Cell &cell, const QColor &color) {
        Line line;
        // As rich text shows it: runs of white space as one space, none at the ends.
        line.text = cell.text.simplified();
        line.color = color;
        line.centred = cell.centred;
        line.underlined = cell.underlined.value_or(false);
        const QStaticText &prepared = preparedText(line.text, line.underlined);
        line.textWidth = prepared.size().width();
        m_texts.append(prepared);
        return line;
    };

    qreal top = 0;
    qreal width = 0;
    QVector<int> paragraphs; // centred over the whole width once it is known
    for (const Block &block : *blocks) {
        if (!block.table) {
            const Cell &cell = block.rows.first().cells.first();
            Line line = lineFor(cell, block.rows.first().color);
            line.box = QRectF(0, top, line.textWidth, lineHeight);
            width = std::max(width, line.textWidth);
            // Taken before the append, so the current size is the index this line is about to get.
            if (line.centred)
                paragraphs.append(m_lines.size());
            m_lines.append(line);
            top += lineHeight;
            continue;
        }
        // A table takes two passes: this one measures all cells, since no box can be placed until
        // every column width is known; the second assigns the boxes in the same order, starting
        // from firstLine.
        const int firstLine = m_lines.size();
        QVector<qreal> columns;
        for (const Row &row : block.rows) {
            // Rows may have different numbers of cells; the columns grow to the longest row, and
            // new ones start at width 0.
            columns.resize(std::max<int>(columns.size(), row.cells.size()));
            for (int c = 0; c < row.cells.size(); ++c) {
                const Cell &cell = row.cells.at(c);
                const Line line = lineFor(cell, row.color);
                columns[c] = std::max(columns.at(c), std::ceil(line.textWidth));
                m_lines.append(line);
            }
        }
        const qreal needed = std::accumulate(columns.cbegin(), columns.cend(), qreal(0)) + 2 * CellSpacing +
                             std::max<int>(0, columns.size() - 1) * columnGap;
        const qreal tableWidth = std::max(block.width, needed);
        // Spare width is split evenly over the columns. Columns of 40 and 60 with a gap of 14 need
        // 40 + 60 + 4 + 14 = 118; at a table width of 150 each gets 16 more. The boxes are then 56
        // wide at x = 2 and 76 wide at x = 72, ending at 148, one CellSpacing before the edge.
        const qreal share = (tableWidth - needed) / std::max<int>(1, columns.size());
        int lineIndex = firstLine;
        qreal y = top + CellSpacing;
        for (const Row &row : block.rows) {
            qreal x = CellSpacing;
            for (int c = 0; c < row.cells.size(); ++c) {
                m_lines[lineIndex++].box = QRectF(x, y, columns.at(c) + share, lineHeight);
                x += columns.at(c) + share + columnGap;
            }
            y += lineHeight + CellSpacing;
        }
        // y already includes the spacing below the last row, so the next block starts right here.
        top = y;
        width = std::max(width, tableWidth);
    }
    // A later table can still widen the layout, so centred paragraphs get their full width only
    // after all blocks are placed.
    for (int index : qAsConst(paragraphs))
        m_lines[index].box.setWidth(width);
    m_size = QSizeF(width, top);
    return true;
}

// The box and text width count too: a line that has the same text but has moved must be repainted.
bool ReadoutLayout::Line::operator==(const Line &other) const
{
    return text == other.text && color == other.color && centred == other.centred &&
           underlined == other.underlined && box == other.box && textWidth == other.textWidth;
}

// Returns nothing when the line counts differ, since lines are then not comparable by index. An
// empty region means that no line changed.
std::optional<QRegion> ReadoutLayout::changedArea(const QVector<Line> &before, const QVector<Line> &lines)
{
    if (before.size() != lines.size())
        return std::nullopt;
    QRegion changed;
    // Both areas are needed: the old one to erase the former text, the new one to draw the current
    // text.
    for (int i = 0; i < lines.size(); ++i)
        if (!(lines.at(i) == before.at(i)))
            changed += lines.at(i).paintArea() | before.at(i).paintArea();
    return changed;
}

// An empty area paints everything, so an empty result of changedArea must not be passed on in the
// hope of painting nothing.
void ReadoutLayout::paint(QPainter *painter, const QColor &textColor, const QColor &background,
                          const QRegion &area) const
{
    QFont underlinedFont = m_font;
    underlinedFont.setUnderline(true);
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines.at(i);
        if (line.text.isEmpty() || (!area.isEmpty() && !area.intersects(line.paintArea())))
            continue;
        // The font has to match the one the text was prepared with, otherwise QStaticText lays it
        // out again at each draw.
        painter->setFont(line.underlined ? underlinedFont : m_font);
        painter->setPen(line.color.isValid() ? readableColor(line.color, background) : textColor);
        // drawStaticText takes the top left corner of the text, not its baseline, so the top of
        // the box fits as it is.
        painter->drawStaticText(QPointF(line.textLeft(), line.box.top()), m_texts.at(i));
    }
}
