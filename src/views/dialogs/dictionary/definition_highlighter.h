#pragma once

#include <QSyntaxHighlighter>

// Colours the marked lines of a definition or a note (see definition_markers): the marker's two
// characters keep their place but are drawn transparent, the rest of the line takes the
// marker's look. One class serves the word dictionary and the notes manager.
class DefinitionHighlighter final : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit DefinitionHighlighter(QTextDocument *document, bool dark = false);

    bool is_dark_theme() const { return m_dark; }
    // Takes the theme's look for "--" lines and highlights the whole text again.
    void set_dark_theme(bool dark);

protected:
    void highlightBlock(const QString &text) override;

private:
    bool m_dark = false;
};
