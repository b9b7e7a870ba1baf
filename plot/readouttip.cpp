#include "plot/readouttip.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

const int Margin = 4;
// Where a tool tip sits relative to the mouse, so that the pointer does not cover it.
const QPoint CursorOffset(2, 16);

} // namespace

ReadoutTip::ReadoutTip() : QWidget(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    m_document.setDefaultFont(font());
    m_document.setDocumentMargin(0);
}

void ReadoutTip::showText(const QPoint &globalPos, const QString &text)
{
    const bool changed = text != m_text;
    std::optional<QRegion> changedArea; // nothing: the whole window
    if (changed) {
        m_text = text;
        const bool ownBefore = m_ownLayout;
        const QVector<ReadoutLayout::Line> before = m_layout.lines();
        // The readouts' own tables are laid out directly; any other rich text as a document.
        m_ownLayout = m_layout.setText(text, font());
        if (!m_ownLayout)
            m_document.setHtml(text);
        else if (ownBefore)
            changedArea = ReadoutLayout::changedArea(before, m_layout.lines());
    }
    const QSizeF content = m_ownLayout ? m_layout.size() : m_document.size();
    const QSize size(int(std::ceil(content.width())) + 2 * Margin,
                     int(std::ceil(content.height())) + 2 * Margin);
    QPoint topLeft = globalPos + CursorOffset;
    if (const QScreen *screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        if (topLeft.x() + size.width() > area.right())
            topLeft.setX(globalPos.x() - size.width() - CursorOffset.x());
        if (topLeft.y() + size.height() > area.bottom())
            topLeft.setY(globalPos.y() - size.height() - CursorOffset.x());
        topLeft.setX(std::max(topLeft.x(), area.left()));
        topLeft.setY(std::max(topLeft.y(), area.top()));
    }
    // Moving the window keeps its picture: only a new text or a new size is painted again,
    // and of a new readout in the same layout only the lines that changed.
    const bool resized = size != this->size();
    setGeometry(QRect(topLeft, size));
    if (isHidden())
        show();
    else if (resized || (changed && !changedArea))
        update();
    else if (changed)
        update(changedArea->translated(Margin, Margin));
}

void ReadoutTip::paintEvent(QPaintEvent *event)
{
    QStylePainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    painter.drawPrimitive(QStyle::PE_PanelTipLabel, frame);
    painter.translate(Margin, Margin);
    if (m_ownLayout) {
        m_layout.paint(&painter, palette().color(QPalette::ToolTipText),
                       palette().color(QPalette::ToolTipBase), event->region().translated(-Margin, -Margin));
        return;
    }
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(QPalette::ToolTipText));
    m_document.documentLayout()->draw(&painter, context);
}
