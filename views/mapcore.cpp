/*
 * Passes what the map page reports straight on to the view, unchecked and unchanged, with ready
 * arriving there as pageLoaded. Only message is handled here, as a dialog over the view.
 */
#include "views/mapcore.h"

#include "views/mapview.h"

#include <QMessageBox>

// The view is not made the QObject parent, so it does not delete this object.
MapCore::MapCore(MapView *view) : m_view(view) {}

void MapCore::message(const QString &text)
{
    QMessageBox::information(m_view, tr("Message"), text);
}

void MapCore::mouseDown(const QVariantMap &latLng)
{
    m_view->mouseDown(latLng);
}

void MapCore::mouseUp(const QVariantMap &latLng)
{
    m_view->mouseUp(latLng);
}

void MapCore::mouseOver(const QVariantMap &latLng)
{
    m_view->mouseOver(latLng);
}

void MapCore::mouseOut()
{
    m_view->mouseOut();
}

void MapCore::mouseMove(const QVariantMap &latLng)
{
    m_view->mouseMove(latLng);
}

void MapCore::boundsChanged(const QVariantMap &sw, const QVariantMap &ne)
{
    m_view->boundsChanged(sw, ne);
}

void MapCore::ready()
{
    m_view->pageLoaded();
}
