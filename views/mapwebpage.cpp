#include "views/mapwebpage.h"

#include <QDesktopServices>

namespace {

void openOutside(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        QDesktopServices::openUrl(url);
}

} // namespace

bool MapWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return true;
    if (type == NavigationTypeLinkClicked) {
        openOutside(url);
        return false;
    }
    // Only the view's own loading of the page text; the page never reloads or redirects.
    return type == NavigationTypeTyped || type == NavigationTypeOther;
}
