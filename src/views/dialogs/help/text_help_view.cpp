/*
 * Shows the help page in a QTextBrowser, with the HTML first adapted by help_for_rich_text.
 * Clicked links come back to open_link, which scrolls for a place in the page and hands other
 * addresses to the desktop.
 */
#include "views/dialogs/help/text_help_view.h"

#include "utils/help_page_style.h"

#include <QDebug>
#include <QDesktopServices>
#include <QTextBrowser>
#include <QVBoxLayout>

TextHelpView::TextHelpView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new QTextBrowser(this);
    // Keeps the browser from following links itself, so the guide is never replaced by a link's
    // target.
    m_browser->setOpenLinks(false);
    m_browser->setLayoutDirection(Qt::RightToLeft);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &TextHelpView::open_link);
    layout->addWidget(m_browser);
}

void TextHelpView::set_page(const QString &html, const QUrl &base_url, const QColor &background)
{
    m_browser->setStyleSheet(
        QStringLiteral("QTextBrowser { background-color: %1; }").arg(background.name()));
    m_browser->document()->setBaseUrl(base_url);
    m_browser->setHtml(help_for_rich_text(html));
    // The rich-text view leaves out the page's padding, and right-aligned lines would touch
    // the window's edge, their first letters cut by it.
    m_browser->document()->setDocumentMargin(14);
}

void TextHelpView::open_link(const QUrl &url)
{
    // A place in the page may come as a bare "#part" or as the full base address with that
    // fragment; both end in a scroll.
    if (url.scheme().isEmpty() || url.adjusted(QUrl::RemoveFragment).isEmpty()
        || url.adjusted(QUrl::RemoveFragment) == m_browser->document()->baseUrl()) {
        m_browser->scrollToAnchor(url.fragment());
        return;
    }
    if (!QDesktopServices::openUrl(url))
        qWarning().noquote() << QStringLiteral("Help: the desktop cannot open ")
                + url.toDisplayString();
}
