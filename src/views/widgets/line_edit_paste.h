#pragma once

#include <QClipboard>
#include <QObject>

class QEvent;
class QLineEdit;

// A paste into a one-line field whose text is stored or searched (a course title, a group name,
// a new word, a search) keeps the whole pasted text, without its NUL characters, as the editors
// of stored text do (see pasted_text): Ctrl+V and Shift+Insert, the context menu's Paste, and
// the middle button's paste of the selection where the platform has one.
class LineEditPaste : public QObject
{
    Q_OBJECT

public:
    // Filters the field's events from now on, and the keys its completer's popup passes on to
    // it (the filter lives as long as the field).
    static void install(QLineEdit *edit);
    // For a field that overrides event(): a key that QCompleter's popup passes on reaches the
    // field's event() directly, past any filter. True when the event was a paste, now done.
    static bool handle(QLineEdit *edit, QEvent *event);
    // The text a paste from the clipboard or the selection inserts.
    static QString text_to_paste(QClipboard::Mode mode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit LineEditPaste(QLineEdit *edit);
    static void paste(QLineEdit *edit, QClipboard::Mode mode);

    QLineEdit *m_edit = nullptr;
};
