/*
 * Joins the fields of one jump into key=value pairs separated by '&', working out both speeds from
 * the interval's distance, elevations and time on the way.
 */
#include "scoring/uploadform.h"

#include "scoring/leaguenumber.h"
#include "track/isotime.h"

#include <QUrl>

namespace {

QByteArray text(const QString &value)
{
    // An '&' or '=' inside a text becomes %26 or %3D, so it cannot be read as a separator.
    return QUrl::toPercentEncoding(value);
}

QByteArray number(double value)
{
    return leagueNumber(value).toLatin1();
}

} // namespace

QByteArray uploadFormBody(const UploadForm &form)
{
    // Both speeds divide by form.time, so it has to be non-zero for them to be finite.
    const QByteArray horizontalSpeed = number(form.distance / form.time);
    QByteArray body;
    body += "Source=KVW&";
    body += "Name=" + text(form.name) + '&';
    body += "CountryCode=" + text(form.countryCode) + '&';
    body += "Place=" + text(form.place) + '&';
    body += "QNE=" + number(form.qne) + '&';
    body += "Equipment=" + text(form.equipment) + '&';
    // Goes in without percent-encoding, which "WS" and "SS" do not need.
    body += "Type=" + form.type.toLatin1() + '&';
    body += "Timestamp=" + isoUtcText(form.timestamp).toLatin1() + '&';
    body += "WindowBegin=" + number(form.windowBegin) + '&';
    body += "WindowEnd=" + number(form.windowEnd) + '&';
    body += "WindDir=" + number(form.windDirection) + '&';
    body += "WindSpeed=" + number(form.windSpeed) + '&';
    body += "Time=" + number(form.time) + '&';
    body += "Distance=" + number(form.distance) + '&';
    // Begin minus end makes a descent positive: from 3000 m to 2000 m in 50 s gives 20.
    body += "VerticalSpeed=" + number((form.windowBegin - form.windowEnd) / form.time) + '&';
    // The league reads this field twice.
    body += "HorizontalSpeed=" + horizontalSpeed + '&';
    body += "HorizontalSpeed=" + horizontalSpeed + '&';
    body += "Profile=" + form.profile;
    return body;
}
