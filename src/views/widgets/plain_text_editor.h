#pragma once

#include <QPlainTextEdit>

// A plain-text editor whose text the program stores (notes, course notes, definitions): a paste
// keeps the whole pasted text, without its NUL characters (see pasted_text).
class PlainTextEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit PlainTextEditor(QWidget *parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData *source) override;
};
