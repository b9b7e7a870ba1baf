#pragma once

#include "track/tracksample.h"

#include <QMainWindow>

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    int sampleCount() const { return m_track.size(); }
    const TrackSample &sampleAt(int i) const { return m_track[i]; }

public slots:
    void importFile(const QString &fileName);

signals:
    void dataLoaded();

private:
    TrackData m_track;
};
