#pragma once

#include "views/widgets/plain_text_editor.h"

// The note editor of the notes panel: Arabic text, right to left and aligned right. Qt draws
// a plain-text editor's placeholder at the left edge whatever the direction; this one moves it
// to the right edge, where the typed text starts. Tab and Shift+Tab leave it as in any form
// (Ctrl+Tab writes a tab), and Escape while editing asks to leave editing.
class NoteEditor : public PlainTextEditor
{
    Q_OBJECT

public:
    explicit NoteEditor(QWidget *parent = nullptr);

    // Where the placeholder is drawn, in viewport coordinates (empty while there is text).
    QRect placeholder_rect() const;

signals:
    // Escape was pressed while the text could be edited.
    void leave_requested();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect text_area() const;
};
