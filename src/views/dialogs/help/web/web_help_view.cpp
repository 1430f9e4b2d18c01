/*
 * Fills a widget with a browser-engine view and passes it the page's HTML, base address and
 * background.
 */
#include "views/dialogs/help/web/web_help_view.h"

#include "views/dialogs/help/web/custom_web_engine_page.h"

#include <QVBoxLayout>
#include <QWebEngineView>

WebHelpView::WebHelpView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    // Replaces the default page, so clicked links go through CustomWebEnginePage; set_page colours
    // whichever page is in use.
    m_view->setPage(new CustomWebEnginePage(m_view));
    layout->addWidget(m_view);
}

void WebHelpView::set_page(const QString &html, const QUrl &base_url, const QColor &background)
{
    m_view->page()->setBackgroundColor(background);
    m_view->setHtml(html, base_url);
}
