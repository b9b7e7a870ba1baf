#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRectF>
#include <QRegion>
#include <QStaticText>
#include <QString>
#include <QVector>

#include <optional>

class QPainter;

// The rich text of a readout laid out and painted directly: tables of single-line cells and
// centred one-line paragraphs, in rows that each have a colour, some of it underlined. The
// readouts use nothing else. It places every line where the rich-text layout would (rows two
// pixels apart, columns as wide as their widest line, a wider table's extra width shared
// equally), except that columns are two digits apart, not two pixels; and it does so at a
// fraction of its cost: the readout changes on every mouse move, and laying
// out and painting it as a text document took a third of the time a cursor update may take.
class ReadoutLayout
{
public:
    struct Line
    {
        QString text;
        QColor color; // invalid: the painter's text colour
        bool centred = false;
        bool underlined = false;
        QRectF box;          // the cell or the paragraph's line
        qreal textWidth = 0; // the text's advance
        // Where the text starts: at the box's left, or centred in it.
        qreal textLeft() const { return centred ? box.left() + (box.width() - textWidth) / 2 : box.left(); }
        // Where its glyphs may paint: the box and a little room for their overhang.
        QRect paintArea() const { return box.toAlignedRect().adjusted(-2, -2, 2, 2); }
        bool operator==(const Line &other) const;
    };

    // Takes the text and lays it out in font. False, and nothing laid out, when the text uses
    // anything else than the tags, attributes and plain text described above.
    bool setText(const QString &html, const QFont &font);

    QSizeF size() const { return m_size; }
    const QVector<Line> &lines() const { return m_lines; }
    // Paints the lines whose paint area meets area, or every line for an empty area. A row's
    // colour is darkened or lightened where it would be hard to read on background.
    void paint(QPainter *painter, const QColor &textColor, const QColor &background,
               const QRegion &area = QRegion()) const;

    // Where the picture of lines differs from that of before: the lines that changed. Nothing
    // when the two have different numbers of lines, whose pictures are painted whole.
    static std::optional<QRegion> changedArea(const QVector<Line> &before, const QVector<Line> &lines);

private:
    // The text shaped once in the font, underlined or not.
    const QStaticText &preparedText(const QString &text, bool underlined);

    QFont m_font;
    QHash<QString, QStaticText> m_prepared[2]; // the labels come back on every move
    QVector<Line> m_lines;
    QVector<QStaticText> m_texts; // one for each line
    QSizeF m_size;
};
