#include "views/widgets/context_browser.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

ContextBrowser::ContextBrowser(QWidget *parent) : QTextBrowser(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Every scroll the reader makes (keys, wheel, the bar itself) is an action of the bar; a
    // value set here is not, and keeps the verse followed.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_marker.clear(); });
    // The document is laid out in steps; each step may move the verse or widen the bar's range.
    // Queued: the layout is not asked again from inside its own step.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ContextBrowser::centre_marker, Qt::QueuedConnection);
}

void ContextBrowser::show_centred(const QString &html, const QString &marker)
{
    m_marker = marker;
    setHtml(html);
    centre_marker();
}

void ContextBrowser::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    centre_marker();
}

void ContextBrowser::centre_marker()
{
    if (m_marker.isEmpty())
        return;
    const QTextCursor found = document()->find(m_marker);
    if (found.isNull())
        return;
    const QTextBlock block = found.block();
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    // Lays the whole document out first, so that the bar's range is the final one.
    layout->blockBoundingRect(document()->lastBlock());
    const QRectF rect = layout->blockBoundingRect(block);
    if (rect.isNull())
        return;
    const int room = viewport()->height();
    // A verse taller than the view shows from its start.
    const int value
        = rect.height() >= room ? int(rect.top()) : qRound(rect.center().y() - room / 2.0);
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(qBound(bar->minimum(), value, bar->maximum()));
}
