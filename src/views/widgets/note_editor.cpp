#include "views/widgets/note_editor.h"

#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

NoteEditor::NoteEditor(QWidget *parent) : PlainTextEditor(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    document()->setDefaultTextOption(option);
}

QRect NoteEditor::text_area() const
{
    const int margin = int(document()->documentMargin());
    return viewport()->rect().adjusted(margin, margin, -margin, -margin);
}

QRect NoteEditor::placeholder_rect() const
{
    if (!document()->isEmpty() || placeholderText().isEmpty())
        return {};
    return viewport()->fontMetrics().boundingRect(
        text_area(), Qt::AlignTop | Qt::AlignRight | Qt::TextWordWrap, placeholderText());
}

void NoteEditor::paintEvent(QPaintEvent *event)
{
    PlainTextEditor::paintEvent(event);
    const QRect placeholder = placeholder_rect();
    if (placeholder.isNull())
        return;
    QPainter painter(viewport());
    // Cover what the base class drew at the left (one pixel more for antialiasing) and draw
    // the placeholder at the right.
    const QFontMetrics metrics = viewport()->fontMetrics();
    const QRect drawn_left = metrics.boundingRect(
        text_area(), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, placeholderText());
    painter.fillRect(drawn_left.adjusted(-1, -1, 1, 1), palette().brush(QPalette::Base));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(text_area(), Qt::AlignTop | Qt::AlignRight | Qt::TextWordWrap,
                     placeholderText());
}
