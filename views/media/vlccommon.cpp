/*
 * Chooses the media library's options from the Qt platform in use, so the application object must
 * exist first.
 */
#include "views/media/vlccommon.h"

#include <QGuiApplication>

namespace VlcCommon {

bool canEmbedVideo()
{
    // VlcMediaPlayer hands the widget's window id over as an X window, which only this platform
    // provides.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QStringList args()
{
    QStringList args{QStringLiteral("--intf=dummy"),
                     QStringLiteral("--no-video-title-show"),
                     QStringLiteral("--no-osd"),
                     QStringLiteral("--no-xlib"),
                     QStringLiteral("--no-disable-screensaver"),
                     QStringLiteral("--quiet")};
    const QString platform = QGuiApplication::platformName();
    // These platforms show no windows; sound goes to a dummy output as well.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        args << QStringLiteral("--vout=vdummy") << QStringLiteral("--aout=adummy");
    return args;
}

QStringList audioFileOptions()
{
    return {QStringLiteral(":file-caching=100")};
}

} // namespace VlcCommon
