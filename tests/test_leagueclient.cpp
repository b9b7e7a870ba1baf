// The league client's core: the requests as values, the upload form byte for byte, the flight
// profile, the replies and the checks of the pilot's entries.
#include "scoring/flightprofile.h"
#include "scoring/leaguereplies.h"
#include "scoring/leaguerequest.h"
#include "scoring/leagueservices.h"
#include "scoring/uploadform.h"
#include "scoring/userdata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Compares the plain values the league client core returns: the service addresses from the
// configuration, the requests built from them, the upload form with its flight profile, and the
// results of parsing replies and pilot entries. The two helpers supply fixed services and a
// synthetic track whose speeds, heights and positions follow from the time, so expected numbers
// can be worked out by hand. Slots that need many cases read them row by row from the table filled
// by their _data partner. The test class has no fields, so the slots pass nothing to one another.
LeagueServices services()
{
    // The league address is given without its final slash, so the expected addresses under /api/
    // in the request tests also depend on leagueServices adding it.
    const LeagueServicesResult result =
        leagueServices(QStringLiteral("https://league.example/api"), QStringLiteral("http://places.example"),
                       QStringLiteral("pilot one+two&x"), QString());
    return result.services;
}

// Fixes every 0.5 s from `from` to `to` s of trackTime, moving until `landing` s, then still.
TrackData halfSecondTrack(double from, double to, double landing)
{
    TrackData track;
    // Noon UTC is trackTime 0. A negative t gives an earlier clock time: -0.5 becomes
    // 11:59:59.500, which the exit timestamp checks rely on.
    const QDateTime exit(QDate(2019, 5, 10), QTime(12, 0), Qt::UTC);
    // The small margin keeps the fix at `to` even if a sum were to end slightly above it. Steps of
    // 0.5 are exact in binary, so the whole and half bounds used here are met exactly.
    for (double t = from; t <= to + 1e-9; t += 0.5) {
        TrackSample s;
        s.trackTime = t;
        // The cast cuts off fractions of a millisecond. With half-second steps t * 1000 is a whole
        // number, so nothing is lost.
        s.time = exit.addMSecs(qint64(t * 1000));
        s.hasLatLon = true;
        // Latitude rises while longitude falls, so swapped or mis-signed coordinates show up: at
        // -9.5 s they are 46.9905 and 8.0095.
        s.lat = 47 + t / 1000;
        s.lon = 8 - t / 1000;
        // The fix at `landing` itself is already still. With landing at 20 s the last moving fix
        // is the one at 19.5 s.
        const bool moving = t < landing;
        // North 3 and east 4 give a horizontal speed of exactly 5, the root of 9 + 16, so the
        // profile can be compared without rounding.
        s.velN = moving ? 3 : 0;
        s.velE = moving ? 4 : 0;
        s.velD = moving ? 50 : 0;
        // Height falls by 50 m/s, in step with velD, and is 3475 at -9.5 s. Height and distance
        // keep changing after the landing time, so in this track the velocities alone show the
        // stop.
        s.elevation = 3000 - 50 * t;
        s.distance2D = 5 * t;
        track.append(s);
    }
    return track;
}

// A missing key or a value that is no array gives an empty vector, which then fails the caller's
// comparison instead of crashing. An element that is no number reads as 0.
QVector<double> numbers(const QJsonObject &profile, const char *key)
{
    QVector<double> values;
    const QJsonArray array = profile.value(QLatin1String(key)).toArray();
    for (const QJsonValue &value : array)
        values.append(value.toDouble());
    return values;
}

} // namespace

// QtTest finds the private slots through the meta-object, so they need Q_OBJECT. A slot ending in
// _data is not run as a test; it fills the table for the slot whose name it extends, so the two
// names must change together.
class TestLeagueClient : public QObject
{
    Q_OBJECT

private slots:
    void servicesFromConfiguration_data();
    void servicesFromConfiguration();
    void requestsAndHeaders();
    void resultPage();
    void uploadFormBytes();
    void profileOneSecondApart();
    void profileWithoutEarlySamples();
    void lineLists();
    void placeNames_data();
    void placeNames();
    void trackIds_data();
    void trackIds();
    void userDataChecks_data();
    void userDataChecks();
};

void TestLeagueClient::servicesFromConfiguration_data()
{
    // Each row must stream its values in the order of these columns and with matching types.
    // QtTest stores a plain string literal as a QString, so literals fit the text columns.
    QTest::addColumn<QString>("league");
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<QString>("leagueBase"); // empty: refused
    QTest::addColumn<QString>("lookupBase");
    // Tells a league that was not set from one that was set wrongly. Both are refused with an
    // error, but the flag is expected only for the first.
    QTest::addColumn<bool>("unconfigured");
    // Covers two repairs at once: the missing final slash is added to both addresses, and the
    // blanks around the lookup address are dropped.
    QTest::newRow("folder gets its slash") << "https://league.example/api"
                                           << " http://places.example "
                                           << "https://league.example/api/"
                                           << "http://places.example/" << false;
    // An empty lookup address is no error: the league is accepted and the lookup base stays empty.
    QTest::newRow("query and fragment dropped") << "https://league.example/?a=1#x"
                                                << ""
                                                << "https://league.example/"
                                                << "" << false;
    // A league entry of blanks counts as not set, even though the lookup address beside it is
    // valid.
    QTest::newRow("nothing set") << "  "
                                 << "http://places.example"
                                 << ""
                                 << "" << true;
    // Plain http is refused for the league, while the first row accepts it for the lookup service.
    QTest::newRow("league over http") << "http://league.example/"
                                      << ""
                                      << ""
                                      << "" << false;
    // Three slashes leave the host empty, so the right scheme alone is not enough.
    QTest::newRow("league without host") << "https:///x"
                                         << ""
                                         << ""
                                         << "" << false;
    // A bad lookup address refuses the whole configuration, although the league address in this
    // row is valid.
    QTest::newRow("lookup not a web address") << "https://league.example/"
                                              << "file:///etc/passwd"
                                              << ""
                                              << "" << false;
    // A host name may not hold a blank, and %zz is no hexadecimal escape.
    QTest::newRow("not an address at all") << "https://league example/%zz"
                                           << ""
                                           << ""
                                           << "" << false;
}

void TestLeagueClient::servicesFromConfiguration()
{
    QFETCH(QString, league);
    QFETCH(QString, lookup);
    QFETCH(QString, leagueBase);
    QFETCH(QString, lookupBase);
    QFETCH(bool, unconfigured);
    // The account is passed with blanks around it and expected back as "me" below, so accepted
    // rows also check the trimming.
    const LeagueServicesResult result = leagueServices(league, lookup, QStringLiteral(" me "), QString());
    // Compared before the branch, so the flag is checked for refused and accepted rows alike.
    QCOMPARE(result.unconfigured, unconfigured);
    if (leagueBase.isEmpty()) {
        QVERIFY(!result.error.isEmpty());
        // The configured values are never part of the message.
        QVERIFY(!result.error.contains(QStringLiteral("example")));
        // A refused row makes no claim about the services, so the comparisons below do not apply
        // to it.
        return;
    }
    // Prints the error text on failure, which tells why a row that should pass was refused.
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.services.league.toString(), leagueBase);
    QCOMPARE(result.services.lookup.toString(), lookupBase);
    QCOMPARE(result.services.lookupAccount, QStringLiteral("me"));
}

void TestLeagueClient::requestsAndHeaders()
{
    const LeagueServices s = services();
    // The headers are compared as a list of pairs, so their order counts as well as their names
    // and values.
    const QList<QPair<QByteArray, QByteArray>> common{{"User-Agent", "Kestrova Viewer"}, {"Charset", "utf8"}};

    const LeagueRequest names = namesRequest(s);
    QCOMPARE(names.method, LeagueRequest::Method::Get);
    // FullyEncoded matters in these comparisons: the default form of toString may show an escaped
    // blank as a real one and so hide an encoding mistake.
    QCOMPARE(names.url.toString(QUrl::FullyEncoded),
             QStringLiteral("https://league.example/api/getnames.php"));
    QCOMPARE(names.headers, common);
    QVERIFY(names.body.isEmpty());

    const LeagueRequest suits = wingsuitsRequest(s);
    QCOMPARE(suits.url.toString(QUrl::FullyEncoded),
             QStringLiteral("https://league.example/api/getsuits.php"));
    QCOMPARE(suits.headers, common);

    // Six significant digits; the account with its blank, '+' and '&' percent-encoded.
    const LeagueRequest place = placeRequest(s, 47.39215432, -8.5428630);
    QCOMPARE(place.method, LeagueRequest::Method::Get);
    // 47.39215432 becomes 47.3922 and -8.5428630 becomes -8.54286: the number of decimals depends
    // on the digits before the point. The raw '+' must become %2B, because form decoding would
    // read it as a blank.
    QCOMPARE(place.url.toString(QUrl::FullyEncoded),
             QStringLiteral("http://places.example/findNearbyPlaceNameJSON"
                            "?lat=47.3922&lng=-8.54286&username=pilot%20one%2Btwo%26x"));
    QCOMPARE(place.headers, common);

    const LeagueRequest upload = uploadRequest(s, "Source=KVW&Name=x");
    QCOMPARE(upload.method, LeagueRequest::Method::Post);
    QCOMPARE(upload.url.toString(QUrl::FullyEncoded),
             QStringLiteral("https://league.example/api/uploadtrack-db.php"));
    // An upload carries the common headers first and in the same order, with the content type
    // added at the end.
    QList<QPair<QByteArray, QByteArray>> posted = common;
    posted.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    QCOMPARE(upload.headers, posted);
    // The body must pass through unchanged. It is already form-encoded, and encoding it again
    // would escape its '=' and '&'.
    QCOMPARE(upload.body, QByteArray("Source=KVW&Name=x"));
}

void TestLeagueClient::resultPage()
{
    const LeagueServices s = services();
    // The '&' straight after the '?' belongs to the expected address, so tidying it away would
    // fail here.
    QCOMPARE(resultPageUrl(s, QStringLiteral("ab-12_Z")).toString(QUrl::FullyEncoded),
             QStringLiteral("https://league.example/api/showTrack.php&?track=ab-12_Z"));
    // Whatever the identifier, it stays a query value.
    QCOMPARE(resultPageUrl(s, QStringLiteral("a&b=c#d/../e")).toString(QUrl::FullyEncoded),
             QStringLiteral("https://league.example/api/showTrack.php&?track=a%26b%3Dc%23d%2F..%2Fe"));
    // Never anything but a web page.
    LeagueServices other = s;
    // Setting the address directly goes around the checks in leagueServices, so resultPageUrl has
    // to refuse the file scheme by itself. It answers with an empty URL.
    other.league = QUrl(QStringLiteral("file:///tmp/"));
    QVERIFY(resultPageUrl(other, QStringLiteral("x")).isEmpty());
}

// Fills each value with something that needs encoding or rounding where it can, then compares the
// complete body. Field order, the repeated HorizontalSpeed and the number format are therefore all
// fixed by this test.
void TestLeagueClient::uploadFormBytes()
{
    UploadForm form;
    form.name = QStringLiteral("Jörg Müller-Ost");
    form.countryCode = QStringLiteral("SUI");
    form.place = QStringLiteral("Zürich & Umgebung");
    form.qne = 412.123456;
    form.equipment = QStringLiteral("Aura 3+");
    form.type = QStringLiteral("WS");
    form.timestamp = QDateTime(QDate(2019, 5, 10), QTime(12, 49, 2, 200), Qt::UTC);
    // Has more digits than the form prints. It appears as 2500.44, but the vertical speed is still
    // expected from the unrounded value.
    form.windowBegin = 2500.4444;
    form.windowEnd = 1499.8;
    form.windDirection = 250.123456;
    form.windSpeed = 6.5;
    form.time = 42.25;
    form.distance = 3100.5;
    // The profile is expected in the body exactly as given, with braces, quotes and 1e-07 left
    // unescaped, unlike the text fields.
    form.profile = R"({"altitudes":[1e-07,2],"times":[-9.5]})";
    // VerticalSpeed is (2500.4444 - 1499.8) / 42.25 = 23.6839; with the printed 2500.44 it would
    // be 23.6838, so the speed must be computed before rounding. HorizontalSpeed is 3100.5 / 42.25
    // = 73.3846. Text is encoded as UTF-8 bytes, so ö gives %C3%B6, and the timestamp keeps its
    // milliseconds.
    const QByteArray expected = "Source=KVW&"
                                "Name=J%C3%B6rg%20M%C3%BCller-Ost&"
                                "CountryCode=SUI&"
                                "Place=Z%C3%BCrich%20%26%20Umgebung&"
                                "QNE=412.123&"
                                "Equipment=Aura%203%2B&"
                                "Type=WS&"
                                "Timestamp=2019-05-10T12:49:02.200Z&"
                                "WindowBegin=2500.44&"
                                "WindowEnd=1499.8&"
                                "WindDir=250.123&"
                                "WindSpeed=6.5&"
                                "Time=42.25&"
                                "Distance=3100.5&"
                                "VerticalSpeed=23.6839&"
                                "HorizontalSpeed=73.3846&"
                                "HorizontalSpeed=73.3846&"
                                R"(Profile={"altitudes":[1e-07,2],"times":[-9.5]})";
    QCOMPARE(uploadFormBody(form), expected);

    form.type = QStringLiteral("SS");
    form.equipment = QStringLiteral("n/a");
    const QByteArray speed = uploadFormBody(form);
    // The slash in n/a must be escaped too. Matching both fields with their separators also checks
    // that they stay neighbours.
    QVERIFY(speed.contains("&Equipment=n%2Fa&Type=SS&"));
}

void TestLeagueClient::profileOneSecondApart()
{
    // -15 .. 30 s, landing (still) from 20 s on.
    const TrackData track = halfSecondTrack(-15, 30, 20);
    const QJsonDocument document = QJsonDocument::fromJson(flightProfileJson(track));
    const QJsonObject profile = document.object();
    // Seven lists: the times and the six named in the loop below. An added or dropped key fails
    // here.
    QCOMPARE(profile.size(), 7);
    // The walk starts at -10.5 s (the last fix before -10 s), which only sets the reference;
    // then one point a second, up to the last fix before landing (19.5 s).
    QVector<double> times;
    // Gives 30 values from -9.5 to 19.5. Halves are exact in binary, so repeated adding brings no
    // rounding error and the lists can be compared exactly.
    for (double t = -9.5; t <= 19.5; t += 1)
        times.append(t);
    QCOMPARE(numbers(profile, "times"), times);
    // The lists run in parallel, one entry per point, so each must be as long as the times.
    for (const char *key : {"distances", "hSpeeds", "vSpeeds", "altitudes", "longitudes", "latitudes"})
        QCOMPARE(numbers(profile, key).size(), times.size());
    QCOMPARE(numbers(profile, "hSpeeds").first(), 5.0);
    QCOMPARE(numbers(profile, "vSpeeds").first(), 50.0);
    // The first point is at -9.5 s, before the exit, so its height lies above 3000: 3000 + 475 =
    // 3475.
    QCOMPARE(numbers(profile, "altitudes").first(), 3000 + 50 * 9.5);
    // The last point is the one at 19.5 s, giving 97.5. A point taken at or after the landing
    // would be larger.
    QCOMPARE(numbers(profile, "distances").last(), 5 * 19.5);
    QCOMPARE(numbers(profile, "latitudes").first(), 47 - 9.5 / 1000);
    QCOMPARE(numbers(profile, "longitudes").first(), 8 + 9.5 / 1000);
    // Compact: no blank anywhere.
    QVERIFY(!flightProfileJson(track).contains(' '));

    // The last fix before the exit.
    QCOMPARE(exitTimestamp(track), QDateTime(QDate(2019, 5, 10), QTime(11, 59, 59, 500), Qt::UTC));
}

void TestLeagueClient::profileWithoutEarlySamples()
{
    // Recording starts 3 s before the exit: the first fix sets the reference.
    const TrackData late = halfSecondTrack(-3, 10, 8);
    const QJsonObject profile = QJsonDocument::fromJson(flightProfileJson(late)).object();
    // The fix at -3 s is the reference and yields no point, so the list starts at -2. The last
    // moving fix is at 7.5 s, but the next full step after 7 would be 8 s, which is already still.
    QCOMPARE(numbers(profile, "times"), (QVector<double>{-2, -1, 0, 1, 2, 3, 4, 5, 6, 7}));
    // Index 5 is -3 + 5 * 0.5 = -0.5 s, the last fix before the exit.
    QCOMPARE(exitTimestamp(late), late[5].time);

    // Recording starts at the exit: no fix before it, so the first fix's time.
    const TrackData atExit = halfSecondTrack(0, 10, 8);
    QCOMPARE(exitTimestamp(atExit), atExit.first().time);
    // The fix at 0 s serves as the reference here, so the first point comes one second later.
    QCOMPARE(numbers(QJsonDocument::fromJson(flightProfileJson(atExit)).object(), "times").first(), 1.0);

    // Nothing at all.
    QCOMPARE(flightProfileJson(TrackData()),
             QByteArray(R"({"altitudes":[],"distances":[],"hSpeeds":[],"latitudes":[],)"
                        R"("longitudes":[],"times":[],"vSpeeds":[]})"));
    // Without fixes there is no time to report, and callers get an invalid QDateTime rather than a
    // made-up one.
    QVERIFY(!exitTimestamp(TrackData()).isValid());
}

void TestLeagueClient::lineLists()
{
    // Both CR LF and a lone LF end a line, the bytes are read as UTF-8, and the blank line between
    // two entries is kept as an empty string.
    QCOMPARE(parseLineList("Anna Smith, USA\r\nJ\xc3\xb6rg, SUI\n\nLast"),
             (QStringList{QStringLiteral("Anna Smith, USA"), QStringLiteral("Jörg, SUI"), QString(),
                          QStringLiteral("Last")}));
    // A final line feed leaves an empty last line, kept like the others.
    QCOMPARE(parseLineList("A\n"), (QStringList{QStringLiteral("A"), QString()}));
    // Empty input gives one empty line, not an empty list, so the result cannot be tested for "no
    // names" by its size alone.
    QCOMPARE(parseLineList(QByteArray()), QStringList{QString()});
    // A NUL byte does not end the list.
    QCOMPARE(parseLineList(QByteArray("A\0B\nC", 5)),
             (QStringList{QString::fromLatin1("A\0B", 3), QStringLiteral("C")}));
}

void TestLeagueClient::placeNames_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("name");
    // True just for bytes that do not parse as JSON. Valid JSON of an unexpected shape gives an
    // empty name without an error.
    QTest::addColumn<bool>("error");
    QTest::newRow("first of two") << QByteArray(R"({"geonames":[{"name":"Z\u00fcrich"},{"name":"B"}]})")
                                  << QStringLiteral("Zürich") << false;
    QTest::newRow("no results") << QByteArray(R"({"geonames":[]})") << QString() << false;
    // A reply with a status object in place of the list counts as no name found, not as an error.
    QTest::newRow("missing key") << QByteArray(R"({"status":{"message":"limit"}})") << QString() << false;
    // This row and the next three have a wrong type at a different level each: the list, the
    // place, the name and the top. None may be read as a name.
    QTest::newRow("list is an object") << QByteArray(R"({"geonames":{"name":"X"}})") << QString() << false;
    QTest::newRow("place is a text") << QByteArray(R"({"geonames":["X"]})") << QString() << false;
    QTest::newRow("name is a number") << QByteArray(R"({"geonames":[{"name":5}]})") << QString() << false;
    QTest::newRow("top is a list") << QByteArray(R"([{"geonames":[]}])") << QString() << false;
    QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << QString() << true;
    QTest::newRow("cut off") << QByteArray(R"({"geonames":[{"name":"Z)") << QString() << true;
    QTest::newRow("empty") << QByteArray() << QString() << true;
}

void TestLeagueClient::placeNames()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, name);
    QFETCH(bool, error);
    const PlaceNameResult result = parsePlaceName(body);
    QCOMPARE(result.name, name);
    // Checks whether there is an error, not its wording.
    QCOMPARE(!result.error.isEmpty(), error);
}

void TestLeagueClient::trackIds_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("id"); // empty: refused
    // Shows the accepted characters: ASCII letters in both cases, digits, '-' and '_'.
    QTest::newRow("plain") << QByteArray("aZ09-_") << QStringLiteral("aZ09-_");
    // White space around the identifier is trimmed before it is checked, so a reply ending in CR
    // LF still works.
    QTest::newRow("line end around") << QByteArray(" 1234\r\n") << QStringLiteral("1234");
    // 64 characters is the longest identifier accepted; the next row, with one more, is refused.
    QTest::newRow("64 characters") << QByteArray(64, 'x') << QString(64, QLatin1Char('x'));
    QTest::newRow("65 characters") << QByteArray(65, 'x') << QString();
    // After trimming nothing is left, and an empty identifier is refused.
    QTest::newRow("empty") << QByteArray("\n") << QString();
    QTest::newRow("query in it") << QByteArray("12&admin=1") << QString();
    QTest::newRow("a path") << QByteArray("../../x") << QString();
    QTest::newRow("an address") << QByteArray("javascript:alert(1)") << QString();
    // Trimming works at the ends only. A line feed inside the identifier refuses it instead of
    // cutting it to 12.
    QTest::newRow("two lines") << QByteArray("12\n34") << QString();
    QTest::newRow("html") << QByteArray("<b>12</b>") << QString();
    // These bytes are é, t, é in UTF-8. A check using Unicode letter classes would let them
    // through.
    QTest::newRow("non-ASCII letter") << QByteArray("\xc3\xa9t\xc3\xa9") << QString();
    // The explicit length keeps the NUL in the array; without it the array would end at 12 and the
    // row would test a valid identifier.
    QTest::newRow("NUL") << QByteArray("12\0", 3) << QString();
}

void TestLeagueClient::trackIds()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, id);
    const TrackIdResult result = parseTrackId(body);
    QCOMPARE(result.trackId, id);
    // A result holds either an identifier or an error: the error must be empty exactly when an
    // identifier is expected.
    QCOMPARE(result.error.isEmpty(), !id.isEmpty());
}

void TestLeagueClient::userDataChecks_data()
{
    QTest::addColumn<QString>("nameEntry");
    QTest::addColumn<QString>("wingsuit");
    QTest::addColumn<QString>("place");
    // The exact message expected; empty means the entries are accepted.
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("country");
    // An empty error under a readable name, so accepted rows stand out in the table.
    const QString ok;
    QTest::newRow("name and country") << "Anna Smith, USA"
                                      << "Aura"
                                      << "Here" << ok << "Anna Smith"
                                      << "USA";
    QTest::newRow("non-ASCII name") << "Jörg Müller, SUI"
                                    << "n/a"
                                    << "Zürich" << ok << "Jörg Müller"
                                    << "SUI";
    // A comma inside the name stays with the name.
    QTest::newRow("comma in the name") << "Smith, Anna, USA"
                                       << "Aura"
                                       << "Here" << ok << "Smith, Anna"
                                       << "USA";
    // The name is trimmed on both sides, including the blank before the comma.
    QTest::newRow("blanks around the name") << "  Anna , USA"
                                            << "Aura"
                                            << "Here" << ok << "Anna"
                                            << "USA";
    // Wingsuit first, then place, then the name.
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << "Wingsuit must not be empty!"
                               << ""
                               << "";
    QTest::newRow("wingsuit and place empty") << "Anna, USA"
                                              << ""
                                              << ""
                                              << "Wingsuit must not be empty!"
                                              << ""
                                              << "";
    // Both the place and the name entry are wrong here, and the place is reported because it is
    // checked first.
    QTest::newRow("place empty, name bad") << "Anna"
                                           << "Aura"
                                           << ""
                                           << "Place must not be empty!"
                                           << ""
                                           << "";
    QTest::newRow("no comma") << "Anna USA"
                              << "Aura"
                              << "Here"
                              << "Invalid Name/CountryCode!"
                              << ""
                              << "";
    // This row and the next two fix the country code at exactly three capital letters: two, four
    // and small ones are all refused.
    QTest::newRow("two letters") << "Anna, US"
                                 << "Aura"
                                 << "Here"
                                 << "Invalid Name/CountryCode!"
                                 << ""
                                 << "";
    QTest::newRow("four letters") << "Anna, USAA"
                                  << "Aura"
                                  << "Here"
                                  << "Invalid Name/CountryCode!"
                                  << ""
                                  << "";
    QTest::newRow("small letters") << "Anna, usa"
                                   << "Aura"
                                   << "Here"
                                   << "Invalid Name/CountryCode!"
                                   << ""
                                   << "";
    // The separator is a comma followed by a blank; a comma alone is not enough.
    QTest::newRow("no blank after comma") << "Anna,USA"
                                          << "Aura"
                                          << "Here"
                                          << "Invalid Name/CountryCode!"
                                          << ""
                                          << "";
    QTest::newRow("no name") << ", USA"
                             << "Aura"
                             << "Here"
                             << "Invalid Name/CountryCode!"
                             << ""
                             << "";
    // Differs from the row before in that there is text in front of the comma, but trimming leaves
    // nothing of it.
    QTest::newRow("only blanks as name") << "   , USA"
                                         << "Aura"
                                         << "Here"
                                         << "Invalid Name/CountryCode!"
                                         << ""
                                         << "";
    // The entry must end right after the code. In a regular expression a plain $ also matches
    // before a final line feed, so it would let this one through.
    QTest::newRow("line feed after") << "Anna, USA\n"
                                     << "Aura"
                                     << "Here"
                                     << "Invalid Name/CountryCode!"
                                     << ""
                                     << "";
}

void TestLeagueClient::userDataChecks()
{
    QFETCH(QString, nameEntry);
    QFETCH(QString, wingsuit);
    QFETCH(QString, place);
    QFETCH(QString, error);
    QFETCH(QString, name);
    QFETCH(QString, country);
    const UserDataResult result = checkUserData(nameEntry, wingsuit, place);
    QCOMPARE(result.error, error);
    // For a refused entry only the message is compared; the data fields are left unchecked.
    if (!error.isEmpty())
        return;
    QCOMPARE(result.data.name, name);
    QCOMPARE(result.data.countryCode, country);
    // Wingsuit and place are expected back as they were entered.
    QCOMPARE(result.data.equipment, wingsuit);
    QCOMPARE(result.data.place, place);
}

// Supplies main with a QCoreApplication, so the test runs without a display. The moc include after
// it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLeagueClient)
#include "test_leagueclient.moc"
