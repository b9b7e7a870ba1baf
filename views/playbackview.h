#pragma once

#include <QWidget>

class MainWindow;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

// Replays the loaded track by sliding the main window's view range forward in real time; a
// play/pause button, a position slider and the time of the range.
class PlaybackView : public QWidget
{
    Q_OBJECT

public:
    explicit PlaybackView(QWidget *parent = nullptr);

    void setMainWindow(MainWindow *window) { mainWindow = window; }
    bool isPlaying() const { return playing; }
    QSize sizeHint() const override { return QSize(300, 75); }

public slots:
    void play();
    void updateView();

private slots:
    void setPosition(int position);
    void tick();

private:
    void setupUi();
    void stop();
    void showTime(double time);

    QPushButton *playButton = nullptr;
    QLabel *timeLabel = nullptr;
    QSlider *positionSlider = nullptr;
    QTimer *timer = nullptr;
    MainWindow *mainWindow = nullptr;
    bool playing = false;
    bool updating = false;
};
