#pragma once

#include <QWebEnginePage>

// The map page's host: the page itself never navigates away. Links the page offers (the map
// service's credit line) open in the desktop's browser instead of replacing the map.
class MapWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};
