#pragma once

#include <QStringList>
#include <QWidget>

class MainWindow;
class QDial;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class VlcInstance;
class VlcMedia;
class VlcMediaPlayer;
class VlcVideoWidget;

// What the video views and the simulation view share: a media player kept in step with the
// main window's media cursor. Playing moves the cursor; moving the cursor elsewhere seeks the
// media. A subclass builds its form around the controls made here and says how a media
// position maps to the track's time.
class MediaView : public QWidget
{
    Q_OBJECT

public:
    ~MediaView() override;

    void setMainWindow(MainWindow *window) { mainWindow = window; }
    VlcMediaPlayer *mediaPlayer() const { return player; }

signals:
    // The file opened last holds nothing the media library can play.
    void cannotPlay(const QString &fileName);

public slots:
    void play();
    void updateView();
    void pauseMedia();

protected slots:
    void stateChanged();
    void timeChanged(int position);
    void lengthChanged(int duration);
    void setPosition(int position);
    void setScrubPosition(int position);

protected:
    explicit MediaView(QWidget *parent = nullptr);

    // The play button, time label, position slider and scrub dial, disabled, for the form.
    void createControls();
    // The controls in their layouts: beside the dial, the buttons and label above the slider.
    struct ControlLayoutNames
    {
        const char *outer;   // holds the column and the dial
        const char *column;  // the button row above the slider row
        const char *buttons; // `leading` (if any), the play button and the label
        const char *slider;
    };
    QHBoxLayout *layoutControls(const ControlLayoutNames &names, QWidget *leading = nullptr);
    // The instance and player; the video, if any, goes into `videoWidget`.
    void createPlayer(VlcVideoWidget *videoWidget);
    // Replaces the media with the file, starts playing it and enables the controls.
    void openFile(const QString &fileName, const QStringList &options = {});
    void showTime(double trackTime);

    // Track time (s) at a media position (ms), and the media position for a track time.
    virtual double trackTimeAt(qint64 position) const = 0;
    virtual qint64 positionAt(double trackTime) const = 0;
    // Whether hiding the view pauses its media.
    virtual bool pausesWhenHidden() const = 0;

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    MainWindow *mainWindow = nullptr;
    bool updating = false;
    QPushButton *playButton = nullptr;
    QLabel *timeLabel = nullptr;
    QSlider *positionSlider = nullptr;
    QDial *scrubDial = nullptr;

private:
    void seek(qint64 position);

    VlcInstance *instance = nullptr;
    VlcMediaPlayer *player = nullptr;
    VlcMedia *media = nullptr;
    QString fileName; // of the media opened last
};
