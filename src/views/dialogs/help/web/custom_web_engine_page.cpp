#include "views/dialogs/help/web/custom_web_engine_page.h"

#include <QDebug>
#include <QDesktopServices>

namespace {

// A link to a place in the page itself (the table of contents) scrolls the page; handing it
// to the desktop would open the help folder in a browser instead.
bool is_place_in_page(const QUrl &target, const QUrl &page)
{
    return target.hasFragment()
        && target.adjusted(QUrl::RemoveFragment) == page.adjusted(QUrl::RemoveFragment);
}

} // namespace

bool CustomWebEnginePage::acceptNavigationRequest(const QUrl &url, NavigationType nav_type,
                                                  bool isMainFrame)
{
    if (nav_type != QWebEnginePage::NavigationTypeLinkClicked)
        return QWebEnginePage::acceptNavigationRequest(url, nav_type, isMainFrame);
    if (is_place_in_page(url, this->url()))
        return QWebEnginePage::acceptNavigationRequest(url, nav_type, isMainFrame);
    if (!QDesktopServices::openUrl(url))
        qWarning().noquote() << QStringLiteral("Help: the desktop cannot open ")
                + url.toDisplayString();
    return false;
}
