/*
 * Lets the user pick the configuration files and clip folder, renders the loaded track's audio
 * into a temporary WAV file and opens it for playback through MediaView. Choices are loaded from
 * the settings when the view is built and stored again as soon as they change, while process reads
 * them from the widgets. Every run writes to the same temporary file. Track times and audio
 * positions are converted into each other with the track's first sample as the origin.
 */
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

// Read-only, so a path changes only through its browse button or from code, and the field and the
// stored setting are updated together.
QLineEdit *fileNameEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

// Object names for the widgets of one row in the settings grid. The visible label text is passed
// to addSourceRow separately.
struct SourceRowNames
{
    const char *check; // null: always used
    const char *label;
    const char *edit;
    const char *browse;
};

// What addSourceRow hands back. The widgets belong to their Qt parent, so these pointers own
// nothing; check stays null in a row without a tick box.
struct SourceRow
{
    QCheckBox *check = nullptr;
    QLineEdit *edit = nullptr;
    QPushButton *browse = nullptr;
};

// A tick box (if any), a label, a read-only path and a "..." button in one row of the grid.
SourceRow addSourceRow(QGridLayout *grid, int row, const SourceRowNames &names, const QString &text)
{
    // A layout has a parent widget only once it is installed on one, so the grid must be created
    // on its box before rows are added.
    QWidget *parent = grid->parentWidget();
    SourceRow widgets;
    if (names.check) {
        widgets.check = new QCheckBox(parent);
        widgets.check->setObjectName(QLatin1String(names.check));
        grid->addWidget(widgets.check, row, 0);
    }
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(names.label));
    grid->addWidget(label, row, 1);
    widgets.edit = fileNameEdit(names.edit, parent);
    grid->addWidget(widgets.edit, row, 2);
    widgets.browse = new QPushButton(QStringLiteral("..."), parent);
    widgets.browse->setObjectName(QLatin1String(names.browse));
    widgets.browse->setFixedWidth(23);
    grid->addWidget(widgets.browse, row, 3);
    return widgets;
}

} // namespace

// QTemporaryFile replaces the XXXXXX of the template with a unique part when it is first opened
// and keeps .wav as the suffix.
SimulationView::SimulationView(QWidget *parent)
    : MediaView(parent), output(QDir::tempPath() + QStringLiteral("/KestrovaViewer-XXXXXX.wav"))
{
    createControls();
    // Has to come before everything below: it creates the widgets that the settings are read into,
    // whose pointers are null until then.
    setupUi();

    QSettings store = Settings::openStore();
    rootFileName->setText(Settings::read(store, Settings::RootConfig).toString());
    selectedFileName->setText(Settings::read(store, Settings::SelectedConfig).toString());
    audioFolderName->setText(Settings::read(store, Settings::AudioFolder).toString());
    // Ticked from the store; connected only below, so this writes nothing back.
    selectedCheckBox->setChecked(Settings::read(store, Settings::UseSelectedConfig).toBool());
    audioCheckBox->setChecked(Settings::read(store, Settings::UseAudioFolder).toBool());
    // Does by hand what useSource does on a change, because the tick boxes were set before their
    // signals were connected.
    const bool useSelected = selectedCheckBox->isChecked();
    selectedFileName->setEnabled(useSelected);
    selectedBrowseButton->setEnabled(useSelected);
    const bool useAudio = audioCheckBox->isChecked();
    audioFolderName->setEnabled(useAudio);
    audioBrowseButton->setEnabled(useAudio);
    connect(rootBrowseButton, &QPushButton::clicked, this, &SimulationView::browseRootConfig);
    connect(selectedBrowseButton, &QPushButton::clicked, this, &SimulationView::browseSelectedConfig);
    connect(audioBrowseButton, &QPushButton::clicked, this, &SimulationView::browseAudioFolder);
    connect(selectedCheckBox, &QCheckBox::stateChanged, this, &SimulationView::useSelectedConfig);
    connect(audioCheckBox, &QCheckBox::stateChanged, this, &SimulationView::useAudioFolder);
    connect(processButton, &QPushButton::clicked, this, &SimulationView::process);

    // The output file is made by the first rendering (and keeps its name for later ones), so
    // that a start without a simulation leaves nothing behind; it goes with the view.
    createPlayer(nullptr);
}

// Builds the settings, processing and playback boxes from top to bottom. Each widget gets a
// parent, so Qt deletes it with the view and the members only refer to it.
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
    // Column 0 stays empty in this row, and the label and path still line up with the rows below.
    const SourceRow root = addSourceRow(gridLayout, 0, {nullptr, "label", "rootFileName", "rootBrowseButton"},
                                        tr("Root configuration:"));
    rootFileName = root.edit;
    rootBrowseButton = root.browse;
    const SourceRow selected = addSourceRow(
        gridLayout, 1, {"selectedCheckBox", "label_2", "selectedFileName", "selectedBrowseButton"},
        tr("Selected configuration:"));
    selectedCheckBox = selected.check;
    selectedFileName = selected.edit;
    selectedBrowseButton = selected.browse;
    const SourceRow audio =
        addSourceRow(gridLayout, 2, {"audioCheckBox", "label_3", "audioFolderName", "audioBrowseButton"},
                     tr("Audio folder:"));
    audioCheckBox = audio.check;
    audioFolderName = audio.edit;
    audioBrowseButton = audio.browse;

    auto *label_4 = new QLabel(tr("Output audio file:"), groupBox);
    label_4->setObjectName(QStringLiteral("label_4"));
    outputFileNameEdit = fileNameEdit("outputFileName", groupBox);
    gridLayout->addWidget(label_4, 3, 1);
    // Spans the browse column too, since this name comes from the temporary file and cannot be
    // chosen.
    gridLayout->addWidget(outputFileNameEdit, 3, 2, 1, 2);
    verticalLayout_2->addWidget(groupBox);

    auto *groupBox_2 = new QGroupBox(tr("Create audio file"), this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto *horizontalLayout = new QHBoxLayout(groupBox_2);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    processButton = new QPushButton(tr("Process"), groupBox_2);
    processButton->setObjectName(QStringLiteral("processButton"));
    progressBar = new QProgressBar(groupBox_2);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setValue(0);
    horizontalLayout->addWidget(processButton);
    horizontalLayout->addWidget(progressBar);
    verticalLayout_2->addWidget(groupBox_2);

    auto *groupBox_3 = new QGroupBox(tr("Playback controls"), this);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    groupBox_3->setLayout(
        layoutControls({"horizontalLayout_2", "verticalLayout", "horizontalLayout_4", "horizontalLayout_5"}));
    verticalLayout_2->addWidget(groupBox_3);
}

void SimulationView::browseRootConfig()
{
    chooseConfig(rootFileName, Settings::RootConfig);
}

void SimulationView::browseSelectedConfig()
{
    chooseConfig(selectedFileName, Settings::SelectedConfig);
}

// Shared by the root and the selected configuration: the key says both where the dialog starts and
// where the choice is stored.
void SimulationView::chooseConfig(QLineEdit *edit, const SettingKey &key)
{
    QSettings store = Settings::openStore();
    const QString fileName =
        QFileDialog::getOpenFileName(this, tr("Open configuration"), Settings::read(store, key).toString());
    // An empty name means the dialog was cancelled; the field and the setting then keep their old
    // values.
    if (fileName.isEmpty())
        return;
    edit->setText(fileName);
    // Stored as an absolute path, so it still holds when the program is next started from another
    // working directory.
    store.setValue(key.path, QFileInfo(fileName).absoluteFilePath());
}

// The counterpart of chooseConfig for a folder, with the same handling of a cancelled dialog and
// the same absolute path in the settings.
void SimulationView::browseAudioFolder()
{
    QSettings store = Settings::openStore();
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Open audio folder"), Settings::read(store, Settings::AudioFolder).toString(),
        QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    audioFolderName->setText(folder);
    store.setValue(Settings::AudioFolder.path, QFileInfo(folder).absoluteFilePath());
}

void SimulationView::useSelectedConfig(int state)
{
    useSource(state, selectedFileName, selectedBrowseButton, Settings::UseSelectedConfig);
}

void SimulationView::useAudioFolder(int state)
{
    useSource(state, audioFolderName, audioBrowseButton, Settings::UseAudioFolder);
}

// Common part of both tick boxes. The path is left in the field when its box is cleared, so
// ticking it again brings the earlier choice back; process ignores the path meanwhile.
void SimulationView::useSource(int state, QLineEdit *edit, QPushButton *browse, const SettingKey &key)
{
    // Qt passes the state as a number with three possible values; anything but fully ticked counts
    // as off.
    const bool checked = state == Qt::Checked;
    edit->setEnabled(checked);
    browse->setEnabled(checked);
    QSettings store = Settings::openStore();
    store.setValue(key.path, checked);
}

// Renders with the sources now shown and plays the result. The rendering runs inside this call,
// which returns only after it has ended. On failure the player is not given the new file.
void SimulationView::process()
{
    SimulationSources sources;
    sources.rootConfig = rootFileName->text();
    // A source that is not ticked leaves its path empty, which loadDeviceConfig takes as not
    // given.
    if (selectedCheckBox->isChecked())
        sources.selectedConfig = selectedFileName->text();
    if (audioCheckBox->isChecked())
        sources.audioFolder = audioFolderName->text();
    const DeviceConfig config = loadDeviceConfig(sources);
    // Without a track there is nothing to render, so the progress bar and an earlier output file
    // stay untouched.
    if (!mainWindow || mainWindow->sampleCount() == 0)
        return;

    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    SimulationRenderResult result;
    if (output.open()) {
        // Opening the file again keeps the bytes of the previous run, so without this a shorter
        // rendering would be followed by the tail of the longer one.
        output.resize(0);
        // The callback returns true each time, so a rendering started here is never cancelled.
        result = renderSimulation(mainWindow->track(), config, output, [this](int percent) {
            progressBar->setValue(percent);
            return true;
        });
        // renderSimulation hands its last bytes to the file object, which may still buffer them; a
        // full disk can therefore show up only at this flush. The rendering then counts as failed.
        if (result.ok && !output.flush())
            result = {false, false, output.errorString(), 0, result.warnings};
        // Closing does not delete a QTemporaryFile: it stays on disk under its name until the
        // object is destroyed, so the player can open it by that name.
        output.close();
        outputFileNameEdit->setText(output.fileName());
    } else {
        result.error = output.errorString();
    }
    if (!result.ok) {
        // A half-written file is not played as if it were the rendering.
        QMessageBox::warning(this, tr("Operation failed"), result.error);
        return;
    }
    // Files passed over do not make the rendering fail, so playback follows once the message is
    // closed.
    if (!result.warnings.isEmpty())
        QMessageBox::warning(
            this, tr("Simulation"),
            tr("These files were passed over:\n%1").arg(result.warnings.join(QLatin1Char('\n'))));
    openFile(output.fileName(), VlcCommon::audioFileOptions());
}

// The track time that audio position zero stands for; 0.0 without a main window or samples, so the
// conversions below can be called before a track is loaded.
double SimulationView::firstTrackTime() const
{
    return mainWindow && mainWindow->sampleCount() > 0 ? mainWindow->sampleAt(0).trackTime : 0.0;
}

// Passes the first sample's time along because the audio starts there, whatever track time that
// sample has.
double SimulationView::trackTimeAt(qint64 position) const
{
    return audioToTrackTime(position, firstTrackTime());
}

// The opposite direction of trackTimeAt. Both must use the same origin, or the cursor and the
// sound would drift apart by the difference.
qint64 SimulationView::positionAt(double trackTime) const
{
    return trackToAudioPosition(trackTime, firstTrackTime());
}
