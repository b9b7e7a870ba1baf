#pragma once

#include "views/mediaview.h"

#include <QTemporaryFile>

class QCheckBox;
class QLineEdit;
class QProgressBar;
struct SettingKey;
class QPushButton;

// Renders what the receiver would have sounded during the loaded track, from its
// configuration files and an optional folder of speech clips, into a temporary WAV file, and
// plays it back with the media cursor following, like a video. The audio starts at the
// track's first sample.
class SimulationView : public MediaView
{
    Q_OBJECT

public:
    explicit SimulationView(QWidget *parent = nullptr);

    // Empty until the first rendering.
    QString outputFileName() const { return output.fileName(); }
    QSize sizeHint() const override { return QSize(400, 139); }

private slots:
    void browseRootConfig();
    void browseSelectedConfig();
    void browseAudioFolder();
    void useSelectedConfig(int state);
    void useAudioFolder(int state);
    void process();

protected:
    double trackTimeAt(qint64 position) const override;
    qint64 positionAt(double trackTime) const override;
    bool pausesWhenHidden() const override { return true; }

private:
    void setupUi();
    void chooseConfig(QLineEdit *edit, const SettingKey &key);
    void useSource(int state, QLineEdit *edit, QPushButton *browse, const SettingKey &key);
    double firstTrackTime() const;

    QLineEdit *rootFileName = nullptr;
    QLineEdit *selectedFileName = nullptr;
    QLineEdit *audioFolderName = nullptr;
    QLineEdit *outputFileNameEdit = nullptr;
    QCheckBox *selectedCheckBox = nullptr;
    QCheckBox *audioCheckBox = nullptr;
    QPushButton *rootBrowseButton = nullptr;
    QPushButton *selectedBrowseButton = nullptr;
    QPushButton *audioBrowseButton = nullptr;
    QPushButton *processButton = nullptr;
    QProgressBar *progressBar = nullptr;
    QTemporaryFile output;
};
