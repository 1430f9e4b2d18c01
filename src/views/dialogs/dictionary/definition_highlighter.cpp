/*
 * Styles each line by the marker at its start, looked up for the light or dark theme. The marker
 * stays in the text and keeps its space but is painted transparent; lines without a style are left
 * alone.
 */
#include "views/dialogs/dictionary/definition_highlighter.h"

#include "utils/definition_markers.h"

#include <QColor>
#include <QTextCharFormat>

DefinitionHighlighter::DefinitionHighlighter(QTextDocument *document, bool dark)
    : QSyntaxHighlighter(document), m_dark(dark)
{
}

void DefinitionHighlighter::set_dark_theme(bool dark)
{
    // Set first, because rehighlight() runs highlightBlock() on every block straight away.
    m_dark = dark;
    rehighlight();
}

void DefinitionHighlighter::highlightBlock(const QString &text)
{
    const std::optional<definition_markers::LineStyle> style
        = definition_markers::style_of_line(text, m_dark);
    if (!style)
        return;

    QTextCharFormat hidden;
    hidden.setForeground(QColor(Qt::transparent));
    setFormat(0, definition_markers::marker_length, hidden);

    QTextCharFormat format;
    format.setForeground(QColor(style->colour));
    if (style->bold)
        format.setFontWeight(QFont::Bold);
    if (!style->background.isEmpty()) {
        format.setBackground(QColor(style->background));
        format.setProperty(QTextFormat::FullWidthSelection, true);
    }
    // Starts behind the marker, so the visible colour does not replace the transparent one.
    setFormat(definition_markers::marker_length, text.size() - definition_markers::marker_length,
              format);
}
