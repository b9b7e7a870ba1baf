/*
 * Runs the import worker on its own thread, from start() until destruction.
 */
#include "app/importhandoff.h"

#include "app/importworker.h"

#include <QThread>

ImportHandoff::ImportHandoff(QObject *parent)
    : QObject(parent), m_thread(new QThread), m_worker(new ImportWorker)
{
    m_thread->setObjectName(QStringLiteral("ImportWorker"));
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::started, m_worker, &ImportWorker::process);
}

ImportHandoff::~ImportHandoff()
{
    // Order matters: quit() only ends an event loop, so the worker is stopped first, and wait()
    // must return before either object is deleted.
    m_worker->stop();
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    delete m_thread;
}

void ImportHandoff::start()
{
    m_thread->start(QThread::InheritPriority);
}
