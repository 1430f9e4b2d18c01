#include "views/dialogs/dictionary/editor_text.h"

#include <QTextDocument>

QString exact_plain_text(const QTextDocument *document)
{
    QString text = document->toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    // The document's own markers for frames, never typed by a user.
    text.remove(QChar(0xFDD0));
    text.remove(QChar(0xFDD1));
    return text;
}
