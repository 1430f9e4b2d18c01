/*
 * Sets up a right-to-left plain-text editor and changes how it treats three things: Escape,
 * Ctrl+Tab and the placeholder. Escape takes two steps: event() claims it from the window's
 * shortcuts, then keyPressEvent() turns it into leave_requested. Both steps apply only while the
 * text can be edited, so a read-only editor leaves Escape to others. The placeholder is painted
 * over the base class's drawing, with text_area() and placeholder_rect() giving the geometry.
 */
#include "views/widgets/note_editor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

NoteEditor::NoteEditor(QWidget *parent) : PlainTextEditor(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    // AlignAbsolute makes right mean the right edge; without it Qt mirrors AlignRight to the left
    // edge in right-to-left text.
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    document()->setDefaultTextOption(option);
    setTabChangesFocus(true);
}

namespace {

// The modifiers must match exactly: with the default argument, Shift+Escape is not a plain Escape.
bool plain_key(const QKeyEvent *key, Qt::Key wanted, Qt::KeyboardModifiers modifiers = {})
{
    return key->key() == wanted && key->modifiers() == modifiers;
}

} // namespace

bool NoteEditor::event(QEvent *event)
{
    // While editing, Escape belongs to the editor rather than to the window's script switch.
    if (event->type() == QEvent::ShortcutOverride && !isReadOnly()
        && plain_key(static_cast<QKeyEvent *>(event), Qt::Key_Escape)) {
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead
        // of firing the shortcut, and so it arrives in keyPressEvent().
        event->accept();
        return true;
    }
    return PlainTextEditor::event(event);
}

void NoteEditor::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && plain_key(event, Qt::Key_Escape)) {
        event->accept();
        emit leave_requested();
        return;
    }
    // Plain Tab moves the focus before it would get here, since tabs change the focus in this
    // editor; Qt leaves Tab with Ctrl to the key handler.
    if (!isReadOnly() && plain_key(event, Qt::Key_Tab, Qt::ControlModifier)) {
        event->accept();
        insertPlainText(QStringLiteral("\t"));
        return;
    }
    PlainTextEditor::keyPressEvent(event);
}

QRect NoteEditor::text_area() const
{
    const int margin = int(document()->documentMargin());
    return viewport()->rect().adjusted(margin, margin, -margin, -margin);
}

// An empty rectangle also tells paintEvent() that there is no placeholder to move.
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
    // The painter opens on the viewport, since the paint events of a scroll area are for its
    // viewport and not for the frame around it.
    QPainter painter(viewport());
    // Cover what the base class drew at the left (one pixel more for antialiasing) and draw
    // the placeholder at the right.
    const QFontMetrics metrics = viewport()->fontMetrics();
    // The same area and wrapping as for the right-hand text, with only the side changed, so that a
    // placeholder of several lines is covered as a whole.
    const QRect drawn_left = metrics.boundingRect(
        text_area(), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, placeholderText());
    // The fill comes before the text: a long placeholder takes nearly the full width, and its left
    // and right rectangles then overlap.
    painter.fillRect(drawn_left.adjusted(-1, -1, 1, 1), palette().brush(QPalette::Base));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(text_area(), Qt::AlignTop | Qt::AlignRight | Qt::TextWordWrap,
                     placeholderText());
}
