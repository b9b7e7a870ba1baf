/*
 * Prepares what media tests start from: a CSV track with evenly spaced rows, a test-pattern video
 * made by an ffmpeg process, and the stored folder for the logbook.
 */
#include "mediatestsupport.h"
#include "tests/testfiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTime>

QByteArray groundTrackCsv(int rows, double period)
{
    QByteArray text = TrackFileHeader;
    for (int i = 0; i < rows; ++i) {
        // Each time is computed from the row number, so rounding does not add up: with a period of
        // 0.0333 row 3 is at 99.9 ms, written as 100.
        const QTime time = QTime(12, 34, 10).addMSecs(qRound(i * period * 1000));
        text += time.toString(QStringLiteral("'2019-05-10T'HH:mm:ss.zzz'Z'")).toLatin1() +
                ",45.0,7.0,500.0,0,0,0,2,3,0.5,0,1,3,9\n";
    }
    return text;
}

QString makeTestVideo(const QString &fileName, int seconds, int framesPerSecond)
{
    QProcess ffmpeg;
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc=duration=%1:size=160x120:rate=%2").arg(seconds).arg(framesPerSecond),
         QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), fileName});
    // Also false when ffmpeg could not be started, not just after the minute is over.
    if (!ffmpeg.waitForFinished(60000))
        return QStringLiteral("ffmpeg did not run: %1").arg(ffmpeg.errorString());
    if (ffmpeg.exitCode() != 0 || QFileInfo(fileName).size() == 0)
        return QStringLiteral("ffmpeg failed: %1").arg(QString::fromLocal8Bit(ffmpeg.readAllStandardError()));
    return QString();
}

void useLogbookFolder(const QString &folder)
{
    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    settings.setValue(QStringLiteral("mainWindow/databasePath"), folder);
}
