#pragma once

#include <QObject>

class ImportWorker;
class QThread;

// Owns the hand-off worker and its thread. The worker is created at once so that its
// importFile() signal can be connected before start(); the destructor stops the worker and
// joins the thread, so the process ends without a thread still blocked in a wait.
class ImportHandoff : public QObject
{
    Q_OBJECT

public:
    explicit ImportHandoff(QObject *parent = nullptr);
    ~ImportHandoff() override;

    ImportWorker *worker() const { return m_worker; }
    void start();

private:
    QThread *m_thread;
    ImportWorker *m_worker;
};
