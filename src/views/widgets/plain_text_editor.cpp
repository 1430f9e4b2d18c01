/*
 * Pasted or dropped text goes through pasted_text before it enters the document, together with the
 * X11 selection's own bytes when the source is the system clipboard or primary selection.
 */
#include "views/widgets/plain_text_editor.h"

#include "utils/pasted_text.h"
#include "views/widgets/x11_selection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// The bytes behind a paste from the clipboard or the primary selection of another program.
std::optional<QByteArray> sent_bytes(const QMimeData *source)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Sources are told apart by pointer identity; a drop matches neither and yields no bytes.
    if (source == clipboard->mimeData(QClipboard::Clipboard))
        return x11_selection_utf8(false);
    if (clipboard->supportsSelection() && source == clipboard->mimeData(QClipboard::Selection))
        return x11_selection_utf8(true);
    return std::nullopt;
}

} // namespace

PlainTextEditor::PlainTextEditor(QWidget *parent) : QPlainTextEdit(parent) { }

void PlainTextEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText() || isReadOnly()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Inserting through the cursor replaces any selected text but does not scroll, hence the call
    // after it.
    textCursor().insertText(pasted_text(source->text(), sent_bytes(source)));
    ensureCursorVisible();
}
