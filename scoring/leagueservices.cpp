/*
 * Checks the configured addresses and puts them in the form the request builders rely on. The
 * league address is settled first, then the optional lookup address, and the first problem ends
 * the check with an error text. By then the services may be partly filled, so callers must go by
 * the error and not by a non-empty league address.
 */
#include "scoring/leagueservices.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("LeagueServices", text);
}

// The address as a folder, so that relative paths resolve below it and not beside it.
QUrl folderAddress(const QString &text, bool httpAllowed)
{
    // Strict parsing makes a malformed address invalid where the tolerant mode would try to repair
    // it.
    QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool schemeOk =
        scheme == QLatin1String("https") || (httpAllowed && scheme == QLatin1String("http"));
    if (!url.isValid() || !schemeOk || url.host().isEmpty())
        return QUrl();
    // Only the folder counts: "/league?x=1" becomes "/league/". Without the final slash, a
    // relative path would replace "league" itself.
    url.setQuery(QString());
    url.setFragment(QString());
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

} // namespace

LeagueServicesResult leagueServices(const QString &leagueUrl, const QString &lookupUrl,
                                    const QString &lookupAccount, const QString &caCertificates)
{
    LeagueServicesResult result;
    if (leagueUrl.trimmed().isEmpty()) {
        result.unconfigured = true;
        result.error = tr("No league server is configured for this installation, so nothing can be "
                          "submitted. Whoever installed the viewer sets it as \"serverUrl\" in the "
                          "[league] group of Kestrova/Deployment.ini or in KESTROVA_LEAGUE_URL.");
        return result;
    }
    result.services.league = folderAddress(leagueUrl, false);
    if (result.services.league.isEmpty()) {
        result.error = tr("The configured league server address is not a valid https address, so "
                          "nothing was sent.");
        return result;
    }
    // A blank lookup address is no error: the lookup stays empty and the league remains usable.
    if (!lookupUrl.trimmed().isEmpty()) {
        result.services.lookup = folderAddress(lookupUrl, true);
        if (result.services.lookup.isEmpty()) {
            result.error = tr("The configured place lookup address is not a valid http or https "
                              "address, so nothing was sent.");
            return result;
        }
    }
    result.services.lookupAccount = lookupAccount.trimmed();
    result.services.caCertificates = caCertificates.trimmed();
    return result;
}
