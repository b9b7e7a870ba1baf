/*
 * Starts the media library with the given arguments and releases it on destruction.
 */
#include "views/media/vlcinstance.h"

#include <vlc/vlc.h>

#include <vector>

VlcInstance::VlcInstance(const QStringList &args, QObject *parent) : QObject(parent)
{
    // Owns the bytes that argv points into, so it must stay unchanged until libvlc_new returns.
    std::vector<QByteArray> encoded;
    encoded.reserve(args.size());
    for (const QString &arg : args)
        encoded.push_back(arg.toUtf8());
    std::vector<const char *> argv;
    for (const QByteArray &arg : encoded)
        argv.push_back(arg.constData());
    m_core = libvlc_new(static_cast<int>(argv.size()), argv.data());
}

VlcInstance::~VlcInstance()
{
    if (m_core)
        libvlc_release(m_core);
}
