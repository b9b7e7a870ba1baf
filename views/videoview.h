#pragma once

#include "views/mediaview.h"

class VlcVideoWidget;

// Plays a video of the jump in step with the track. "Set Exit" marks the frame of the exit:
// from then on video time v (ms) and track time t (s) map as t = (v - zero offset) / 1000.
class VideoView : public MediaView
{
    Q_OBJECT

public:
    explicit VideoView(QWidget *parent = nullptr);

    void openFile(const QString &fileName);
    qint64 zeroOffset() const { return offset; }
    QSize sizeHint() const override { return QSize(400, 300); }

public slots:
    void zero();

protected:
    double trackTimeAt(qint64 position) const override;
    qint64 positionAt(double trackTime) const override;
    bool pausesWhenHidden() const override { return false; }

private:
    void setupUi();

    VlcVideoWidget *videoWidget = nullptr;
    QPushButton *zeroButton = nullptr;
    qint64 offset = 0;
};
