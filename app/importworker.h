#pragma once

#include <QObject>
#include <QString>

#include <atomic>

// Receives file names that other processes hand over through the hand-off block and passes
// each one on by a signal. Lives on its own thread; process() blocks there until stop().
class ImportWorker : public QObject
{
    Q_OBJECT

public:
    ImportWorker() = default;

    // Asks process() to return; safe to call from any thread. It returns within
    // stopLatencyMs, or as soon as the name it is reading has been passed on.
    void stop() { m_stop.store(true); }
    static constexpr int stopLatencyMs = 200;

public slots:
    void process();

signals:
    void importFile(QString fileName);

private:
    std::atomic<bool> m_stop{false};
};
