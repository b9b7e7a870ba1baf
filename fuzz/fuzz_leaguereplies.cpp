#include "scoring/leaguereplies.h"
#include "scoring/leaguerequest.h"
#include "scoring/userdata.h"

#include <cstddef>
#include <cstdint>

// The league's and the place lookup's answers, whatever the bytes: the lists, the place, the
// track identifier and its page, and a list line taken as the pilot's entry.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));

    const QStringList lines = parseLineList(body);
    if (lines.size() != body.count('\n') + 1)
        __builtin_trap();

    parsePlaceName(body);

    const TrackIdResult id = parseTrackId(body);
    if (id.error.isEmpty()) {
        if (id.trackId.isEmpty() || id.trackId.size() > 64)
            __builtin_trap();
        LeagueServices services;
        services.league = QUrl(QStringLiteral("https://league.example/"));
        const QUrl page = resultPageUrl(services, id.trackId);
        if (page.host() != QLatin1String("league.example") ||
            page.query() != QLatin1String("track=") + id.trackId)
            __builtin_trap();
    }

    for (const QString &line : lines) {
        const UserDataResult entry = checkUserData(line, QStringLiteral("suit"), QStringLiteral("place"));
        if (entry.error.isEmpty() && (entry.data.name.isEmpty() || entry.data.countryCode.size() != 3))
            __builtin_trap();
    }
    return 0;
}
