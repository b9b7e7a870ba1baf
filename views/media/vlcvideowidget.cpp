/*
 * Sets up the video surface once, at construction; without auto-fill, Qt would not paint the black
 * Window colour.
 */
#include "views/media/vlcvideowidget.h"

VlcVideoWidget::VlcVideoWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NativeWindow);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}
