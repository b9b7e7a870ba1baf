#include "simulation/simulationview.h"

#include "app/mainwindow.h"
#include "app/settingskeys.h"
#include "simulation/rendersimulation.h"
#include "simulation/simulationsources.h"
#include "views/media/mediatime.h"
#include "views/media/vlccommon.h"

#include <QCheckBox>
#include <QDial>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QSettings *openStore(QObject *parent)
{
    return new QSettings(QString::fromLatin1(Settings::Organisation),
                         QString::fromLatin1(Settings::Application), parent);
}

QPushButton *browseButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedWidth(23);
    return button;
}

QLineEdit *fileNameEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

SimulationView::SimulationView(QWidget *parent)
    : MediaView(parent), output(QDir::tempPath() + QStringLiteral("/KestrovaViewer-XXXXXX.wav"))
{
    createControls();
    setupUi();

    QScopedPointer<QSettings> store(openStore(nullptr));
    rootFileName->setText(Settings::read(*store, Settings::RootConfig).toString());
    selectedFileName->setText(Settings::read(*store, Settings::SelectedConfig).toString());
    audioFolderName->setText(Settings::read(*store, Settings::AudioFolder).toString());
    const bool useSelected = Settings::read(*store, Settings::UseSelectedConfig).toBool();
    selectedCheckBox->setChecked(useSelected);
    selectedFileName->setEnabled(useSelected);
    selectedBrowseButton->setEnabled(useSelected);
    const bool useAudio = Settings::read(*store, Settings::UseAudioFolder).toBool();
    audioCheckBox->setChecked(useAudio);
    audioFolderName->setEnabled(useAudio);
    audioBrowseButton->setEnabled(useAudio);
    QMetaObject::connectSlotsByName(this);

    createPlayer(nullptr);

    // Created once, so that its name is fixed; removed with the view.
    if (output.open())
        output.close();
    outputFileNameEdit->setText(output.fileName());
}

void SimulationView::setupUi()
{
    setObjectName(QStringLiteral("SimulationView"));
    resize(400, 316);
    setWindowTitle(tr("Form"));
    auto *verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));

    auto *groupBox = new QGroupBox(tr("Settings"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *gridLayout = new QGridLayout(groupBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    auto *label = new QLabel(tr("Root configuration:"), groupBox);
    label->setObjectName(QStringLiteral("label"));
    rootFileName = fileNameEdit("rootFileName", groupBox);
    gridLayout->addWidget(label, 0, 1);
    gridLayout->addWidget(rootFileName, 0, 2);
    gridLayout->addWidget(browseButton("rootBrowseButton", groupBox), 0, 3);

    selectedCheckBox = new QCheckBox(groupBox);
    selectedCheckBox->setObjectName(QStringLiteral("selectedCheckBox"));
    auto *label_2 = new QLabel(tr("Selected configuration:"), groupBox);
    label_2->setObjectName(QStringLiteral("label_2"));
    selectedFileName = fileNameEdit("selectedFileName", groupBox);
    selectedBrowseButton = browseButton("selectedBrowseButton", groupBox);
    gridLayout->addWidget(selectedCheckBox, 1, 0);
    gridLayout->addWidget(label_2, 1, 1);
    gridLayout->addWidget(selectedFileName, 1, 2);
    gridLayout->addWidget(selectedBrowseButton, 1, 3);

    audioCheckBox = new QCheckBox(groupBox);
    audioCheckBox->setObjectName(QStringLiteral("audioCheckBox"));
    auto *label_3 = new QLabel(tr("Audio folder:"), groupBox);
    label_3->setObjectName(QStringLiteral("label_3"));
    audioFolderName = fileNameEdit("audioFolderName", groupBox);
    audioBrowseButton = browseButton("audioBrowseButton", groupBox);
    gridLayout->addWidget(audioCheckBox, 2, 0);
    gridLayout->addWidget(label_3, 2, 1);
    gridLayout->addWidget(audioFolderName, 2, 2);
    gridLayout->addWidget(audioBrowseButton, 2, 3);

    auto *label_4 = new QLabel(tr("Output audio file:"), groupBox);
    label_4->setObjectName(QStringLiteral("label_4"));
    outputFileNameEdit = fileNameEdit("outputFileName", groupBox);
    gridLayout->addWidget(label_4, 3, 1);
    gridLayout->addWidget(outputFileNameEdit, 3, 2, 1, 2);
    verticalLayout_2->addWidget(groupBox);

    auto *groupBox_2 = new QGroupBox(tr("Create audio file"), this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto *horizontalLayout = new QHBoxLayout(groupBox_2);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    auto *processButton = new QPushButton(tr("Process"), groupBox_2);
    processButton->setObjectName(QStringLiteral("processButton"));
    progressBar = new QProgressBar(groupBox_2);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setValue(0);
    horizontalLayout->addWidget(processButton);
    horizontalLayout->addWidget(progressBar);
    verticalLayout_2->addWidget(groupBox_2);

    auto *groupBox_3 = new QGroupBox(tr("Playback controls"), this);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    auto *horizontalLayout_2 = new QHBoxLayout(groupBox_3);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto *verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto *horizontalLayout_4 = new QHBoxLayout;
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    playButton->setParent(groupBox_3);
    timeLabel->setParent(groupBox_3);
    horizontalLayout_4->addWidget(playButton);
    horizontalLayout_4->addWidget(timeLabel);
    verticalLayout->addLayout(horizontalLayout_4);
    auto *horizontalLayout_5 = new QHBoxLayout;
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    positionSlider->setParent(groupBox_3);
    horizontalLayout_5->addWidget(positionSlider);
    verticalLayout->addLayout(horizontalLayout_5);
    horizontalLayout_2->addLayout(verticalLayout);
    scrubDial->setParent(groupBox_3);
    horizontalLayout_2->addWidget(scrubDial);
    verticalLayout_2->addWidget(groupBox_3);
}

void SimulationView::on_rootBrowseButton_clicked()
{
    QScopedPointer<QSettings> store(openStore(nullptr));
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Open configuration"), Settings::read(*store, Settings::RootConfig).toString());
    if (fileName.isEmpty())
        return;
    rootFileName->setText(fileName);
    store->setValue(Settings::RootConfig.path, QFileInfo(fileName).absoluteFilePath());
}

void SimulationView::on_selectedBrowseButton_clicked()
{
    QScopedPointer<QSettings> store(openStore(nullptr));
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Open configuration"), Settings::read(*store, Settings::SelectedConfig).toString());
    if (fileName.isEmpty())
        return;
    selectedFileName->setText(fileName);
    store->setValue(Settings::SelectedConfig.path, QFileInfo(fileName).absoluteFilePath());
}

void SimulationView::on_audioBrowseButton_clicked()
{
    QScopedPointer<QSettings> store(openStore(nullptr));
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Open audio folder"), Settings::read(*store, Settings::AudioFolder).toString(),
        QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    audioFolderName->setText(folder);
    store->setValue(Settings::AudioFolder.path, QFileInfo(folder).absoluteFilePath());
}

void SimulationView::on_selectedCheckBox_stateChanged(int state)
{
    const bool checked = state == Qt::Checked;
    selectedFileName->setEnabled(checked);
    selectedBrowseButton->setEnabled(checked);
    QScopedPointer<QSettings> store(openStore(nullptr));
    store->setValue(Settings::UseSelectedConfig.path, checked);
}

void SimulationView::on_audioCheckBox_stateChanged(int state)
{
    const bool checked = state == Qt::Checked;
    audioFolderName->setEnabled(checked);
    audioBrowseButton->setEnabled(checked);
    QScopedPointer<QSettings> store(openStore(nullptr));
    store->setValue(Settings::UseAudioFolder.path, checked);
}

void SimulationView::on_processButton_clicked()
{
    SimulationSources sources;
    sources.rootConfig = rootFileName->text();
    if (selectedCheckBox->isChecked())
        sources.selectedConfig = selectedFileName->text();
    if (audioCheckBox->isChecked())
        sources.audioFolder = audioFolderName->text();
    const DeviceConfig config = loadDeviceConfig(sources);
    if (!mainWindow || mainWindow->sampleCount() == 0)
        return;

    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    SimulationRenderResult result;
    if (output.open()) {
        output.resize(0);
        result = renderSimulation(mainWindow->track(), config, output, [this](int percent) {
            progressBar->setValue(percent);
            return true;
        });
        if (result.ok && !output.flush())
            result = {false, false, output.errorString(), 0};
        output.close();
    } else {
        result.error = output.errorString();
    }
    if (!result.ok) {
        // A half-written file is not played as if it were the rendering.
        QMessageBox::warning(this, tr("Operation failed"), result.error);
        return;
    }
    openFile(output.fileName(), VlcCommon::audioFileOptions());
}

double SimulationView::firstTrackTime() const
{
    return mainWindow && mainWindow->sampleCount() > 0 ? mainWindow->sampleAt(0).trackTime : 0.0;
}

double SimulationView::trackTimeAt(qint64 position) const
{
    return audioToTrackTime(position, firstTrackTime());
}

qint64 SimulationView::positionAt(double trackTime) const
{
    return trackToAudioPosition(trackTime, firstTrackTime());
}
