/*
 * Writes short ground tracks, creates a main window on cleared settings and clicks message boxes
 * away from a timer, so that a test can call code that blocks in one.
 */
#include "logbooktesting.h"
#include "tests/testfiles.h"

#include "app/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

QByteArray groundTrackCsv(const QDateTime &start, int rows)
{
    QByteArray text = TrackFileHeader;
    for (int i = 0; i < rows; ++i)
        text += start.addSecs(i).toUTC().toString(Qt::ISODateWithMs).toLatin1() +
                ",45.0,7.0,500.0,0,0,0,2,3,0.5,0,1,3,9\n";
    return text;
}

MainWindow *windowOnLogbook(const QTemporaryDir &base)
{
    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    settings.clear();
    settings.setValue(QStringLiteral("mainWindow/databasePath"), base.path());
    settings.sync();
    return new MainWindow;
}

BoxAnswerer::BoxAnswerer(QMessageBox::StandardButton answer) : m_answer(answer), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &BoxAnswerer::answer);
    m_timer->start(10);
}

// The timer also fires in the nested event loop of a box's exec(), which is how a blocked call
// gets to return.
void BoxAnswerer::answer()
{
    // Window-modal progress dialogs are modal widgets too; only message boxes are answered.
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    boxes.append({box->windowTitle(), box->text(), box->informativeText()});
    QAbstractButton *button = box->button(m_answer);
    // A lone button is taken whatever its role; a box with several others is rejected, so it
    // closes too.
    if (!button && box->buttons().size() == 1)
        button = box->buttons().first();
    if (button)
        button->click();
    else
        box->reject();
}
