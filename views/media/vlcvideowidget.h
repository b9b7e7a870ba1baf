#pragma once

#include <QWidget>

// The surface a player draws its video into: a native window of its own (the library puts
// its picture window inside it), black where no picture is.
class VlcVideoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VlcVideoWidget(QWidget *parent = nullptr);
};
