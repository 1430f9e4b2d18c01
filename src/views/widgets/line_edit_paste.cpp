#include "views/widgets/line_edit_paste.h"

#include "utils/pasted_text.h"
#include "views/widgets/x11_selection.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

LineEditPaste::LineEditPaste(QLineEdit *edit) : QObject(edit), m_edit(edit) { }

void LineEditPaste::install(QLineEdit *edit)
{
    if (!edit)
        return;
    auto *filter = new LineEditPaste(edit);
    edit->installEventFilter(filter);
    // While the popup shows, it has the keys and hands them to the field's event() itself.
    if (QCompleter *completer = edit->completer())
        completer->popup()->installEventFilter(filter);
}

QString LineEditPaste::text_to_paste(QClipboard::Mode mode)
{
    return pasted_text(QGuiApplication::clipboard()->text(mode),
                       x11_selection_utf8(mode == QClipboard::Selection));
}

void LineEditPaste::paste(QLineEdit *edit, QClipboard::Mode mode)
{
    if (edit->isReadOnly())
        return;
    // As the field's own paste: an empty clipboard leaves a selected text in place.
    const QString text = text_to_paste(mode);
    if (!text.isEmpty() || edit->hasSelectedText())
        edit->insert(text);
}

bool LineEditPaste::handle(QLineEdit *edit, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
            return false;
        paste(edit, QClipboard::Clipboard);
        event->accept();
        return true;
    case QEvent::ContextMenu: {
        if (edit->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        // The field's own menu, with its Paste going through here. The entry has no name to
        // find it by (and its text is translated): it is the one connected to paste(), by the
        // names of the signal and slot, which only the same form of disconnect matches.
        QMenu *menu = edit->createStandardContextMenu();
        for (QAction *action : menu->actions()) {
            if (disconnect(action, SIGNAL(triggered()), edit, SLOT(paste())))
                connect(action, &QAction::triggered, edit,
                        [edit] { paste(edit, QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        event->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The press before it has put the cursor where the button was.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton
            || !QGuiApplication::clipboard()->supportsSelection() || edit->isReadOnly())
            return false;
        edit->deselect();
        edit->insert(text_to_paste(QClipboard::Selection));
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

bool LineEditPaste::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_edit || event->type() == QEvent::KeyPress) && handle(m_edit, event))
        return true;
    return QObject::eventFilter(watched, event);
}
