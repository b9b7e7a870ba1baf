/*
 * Registers the compiled-in audio resources and lists the clip file names, built from number and
 * word stems that share one suffix.
 */
#include "simulation/speechclips.h"

#include <QtGlobal>

#include <mutex>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initAudioResource()
{
    Q_INIT_RESOURCE(audio);
}

void initSpeechClipResources()
{
    // The flag is shared by all callers: the first registers the resources, and a concurrent
    // caller waits until that is done.
    static std::once_flag once;
    std::call_once(once, initAudioResource);
}

QStringList speechClipNames()
{
    QStringList names;
    for (int i = 0; i <= 20; ++i)
        names << QString::number(i);
    // The loop above already added 20, so the tens start at 30 and no name appears twice.
    for (int tens = 30; tens <= 90; tens += 10)
        names << QString::number(tens);
    names << QStringLiteral("00") << QStringLiteral("000") << QStringLiteral("minus") << QStringLiteral("dot")
          << QStringLiteral("feet") << QStringLiteral("meters") << QStringLiteral("km")
          << QStringLiteral("miles") << QStringLiteral("knots") << QStringLiteral("left")
          << QStringLiteral("right") << QStringLiteral("horz") << QStringLiteral("vert")
          << QStringLiteral("glide") << QStringLiteral("iglide") << QStringLiteral("speed")
          << QStringLiteral("dive") << QStringLiteral("alt");
    for (QString &name : names)
        name += QStringLiteral(".wav");
    return names;
}
