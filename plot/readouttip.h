#pragma once

#include "plot/readoutlayout.h"

#include <QTextDocument>
#include <QWidget>

// The floating window that shows a readout near the mouse, looking like a tool tip. It lays
// its text out once per change, the readouts' tables directly and other rich text as one text
// document: a tool tip label lays rich text out several times per change, which the plot's
// readout, rebuilt on every mouse move, cannot afford. Lines are never wrapped; a table is as
// wide as its text needs. It never takes the mouse or the focus, so the plot under it keeps
// its events.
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
    bool m_ownLayout = false;
    ReadoutLayout m_layout;
    QTextDocument m_document;
};
