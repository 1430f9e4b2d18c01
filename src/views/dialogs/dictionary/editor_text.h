#pragma once

#include <QString>

class QTextDocument;

// The text of a plain-text editor exactly as the user typed it: line breaks as line feeds and
// every other character kept (toPlainText() would also turn no-break spaces into spaces).
QString exact_plain_text(const QTextDocument *document);
