/*
 * Wraps a local file as a library media with its options, holding one reference until destruction.
 */
#include "views/media/vlcmedia.h"

#include "views/media/vlcinstance.h"

#include <QFile>

#include <vlc/vlc.h>

VlcMedia::VlcMedia(const QString &localFile, VlcInstance *instance, const QStringList &options)
    : QObject(instance)
{
    // m_core stays null here, and VlcMediaPlayer::open() turns such a media away.
    if (!instance || !instance->isValid())
        return;
    m_core = libvlc_media_new_path(instance->core(), QFile::encodeName(localFile).constData());
    // Software decoding: the videos are small, and exact seeking matters more than load.
    if (!m_core)
        return;
    libvlc_media_add_option(m_core, ":avcodec-hw=none");
    for (const QString &option : options)
        libvlc_media_add_option(m_core, option.toUtf8().constData());
}

VlcMedia::~VlcMedia()
{
    // Gives up this object's reference only; the library counts references.
    if (m_core)
        libvlc_media_release(m_core);
}
