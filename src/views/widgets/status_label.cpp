/*
 * Each paint and each resize measures the label's text as one plain line against the width left
 * inside the frame, margins and indent. Text that fits goes to QLabel, rich formatting included;
 * otherwise a plain, elided copy is drawn over the frame by hand. The answer is worked out afresh
 * on every call, so no stored state can go stale when text, font or size changes.
 */
#include "views/widgets/status_label.h"

#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTextDocumentFragment>

StatusLabel::StatusLabel(QWidget *parent) : QLabel(parent) { }

QString StatusLabel::plain_text() const
{
    const bool rich = textFormat() == Qt::RichText
        || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    return rich ? QTextDocumentFragment::fromHtml(text()).toPlainText() : text();
}

int StatusLabel::text_room() const
{
    // indent() is -1 until one is set.
    return contentsRect().width() - 2 * margin() - 2 * qMax(0, indent());
}

bool StatusLabel::is_elided() const
{
    // A negative room counts as 0, so empty text, with an advance of 0, is never taken as cut.
    return fontMetrics().horizontalAdvance(plain_text()) > qMax(0, text_room());
}

QString StatusLabel::displayed_text() const
{
    const QString plain = plain_text();
    if (!is_elided())
        return text().isEmpty() ? QString() : plain;
    return fontMetrics().elidedText(plain, Qt::ElideRight, qMax(0, text_room()));
}

QSize StatusLabel::minimumSizeHint() const
{
    const QSize full = QLabel::minimumSizeHint();
    const int room = fontMetrics().horizontalAdvance(QStringLiteral("MMMM") + QChar(0x2026));
    // A text shorter than the four letters and ellipsis keeps its own smaller width.
    return {qMin(full.width(), room + 2 * margin() + frameWidth() * 2), full.height()};
}

void StatusLabel::paintEvent(QPaintEvent *event)
{
    // A changed text or font brings a repaint but no resize, so the tooltip is refreshed here too.
    update_tooltip();
    if (!is_elided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(),
                          displayed_text(), foregroundRole());
}

void StatusLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    update_tooltip();
}

void StatusLabel::update_tooltip()
{
    const QString tip = is_elided() ? plain_text() : QString();
    if (toolTip() != tip)
        setToolTip(tip);
}
