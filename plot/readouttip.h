#pragma once

#include <QTextDocument>
#include <QWidget>

// The floating window that shows a readout near the mouse, looking like a tool tip. It keeps
// one text document and lays it out once per change: a tool tip label lays rich text out
// several times per change, which the plot's readout, rebuilt on every mouse move, cannot
// afford. It never takes the mouse or the focus, so the plot under it keeps its events.
class ReadoutTip : public QWidget
{
    Q_OBJECT

public:
    ReadoutTip();

    // Shows text (rich text) with its top-left corner just below and right of globalPos, kept
    // on that screen.
    void showText(const QPoint &globalPos, const QString &text);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QTextDocument m_document;
};
