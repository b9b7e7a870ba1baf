#pragma once

// Helpers of the tests that drive the logbook through the main window: small track files,
// a fresh logbook per case, and an answerer for the modal boxes an operation shows.
#include "tests/testfiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QVector>

class MainWindow;
class QTemporaryDir;
class QTimer;

// A track on the ground with `rows` fixes one second apart from `start`.
QByteArray groundTrackCsv(const QDateTime &start, int rows);

// A main window on a logbook of its own under `base`, with nothing loaded yet.
MainWindow *windowOnLogbook(const QTemporaryDir &base);

// Closes every message box that comes up while it lives with `answer` (the box's only button
// when it lacks that one) and records its title and text. Without it an unexpected box would
// wait for a click for ever.
class BoxAnswerer : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QString title;
        QString text;
        QString informativeText;
    };

    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok);

    QVector<Box> boxes;

private:
    void answer();

    QMessageBox::StandardButton m_answer;
    QTimer *m_timer;
};
