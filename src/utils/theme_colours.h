#pragma once

#include <QString>

// The colours of the themes that the program chooses itself. Each keeps its given colour while
// that reads well, and is otherwise moved along its own lightness to the nearest colour that
// does (colour_contrast::nearest_passing): text at least 4.5:1 on its background, and two looks
// of one thing that the reader must tell apart at least kStateMinimum apart.
namespace theme_colours {

// Enabled and disabled text, a placeholder and typed text, a selected and an unselected row.
// About the step between the light theme's own two pinned-row tints (2.57:1); the 3:1 asked of
// non-text contrast cannot be had between two rows that both carry white text at 4.5:1.
constexpr double kStateMinimum = 2.5;
// WCAG AA for large text (18pt, or 14pt bold), such as a dialog's title.
constexpr double kLargeTextMinimum = 3.0;
// WCAG AAA for normal text, for white text on a strong colour that is to look dark.
constexpr double kEnhancedTextMinimum = 7.0;

struct DarkTheme
{
    // The window's style sheet; all of them carry the white text well.
    QString window = QStringLiteral("#333333");
    QString text = QStringLiteral("#ffffff");
    QString list = QStringLiteral("#1e1e1e");
    QString field = QStringLiteral("#222222");
    // Disabled text: the white of every widget made disabled controls look enabled.
    QString disabled_text = QStringLiteral("#a3a3a3");
    // The selected row: Fusion's #308cc6 held the white text at 3.7:1 only.
    QString selection = QStringLiteral("#2b7db0");
    // Pinned rows; the selected tint was #4a4a2a, 1.26:1 from the unselected one.
    QString pinned = QStringLiteral("#3b3b1f");
    QString pinned_selected = QStringLiteral("#797944");

    // The word dictionary's window, and the definition and note editors read-only, open and
    // being edited; the line markers of definitions are drawn on all three editors.
    QString dictionary = QStringLiteral("#2d2d2d");
    // The dictionary's search field: on #3d3d3d no grey could be both a readable placeholder
    // and far enough from the white typed text; this is the nearest grey on which one is.
    QString dictionary_field = QStringLiteral("#3a3a3a");
    QString editor_read_only = QStringLiteral("#2a2a2a");
    QString editor = QStringLiteral("#252525");
    QString editor_editing = QStringLiteral("#3a2a00");
    // The dictionary's title (large text), shown word and its timestamp: the light theme's
    // #2e7d32, #1565c0 and #666666 read at 2.7:1, 2.4:1 and 2.4:1 on the dark window.
    QString dictionary_title = QStringLiteral("#318635");
    QString dictionary_word = QStringLiteral("#4c96eb");
    QString dictionary_timestamp = QStringLiteral("#949494");
};

const DarkTheme &dark();

// The translation line under a verse: a grey that reads at WCAG AA on the list, its pinned rows
// and the detail view of the theme.
QString translation_text(bool dark);

// `colour` as text on `background`: itself when it reads, else the nearest colour that does.
// The notes panel's grey status text is one.
QString readable_text(const QString &colour, const QString &background);

// Placeholder text for a field with this text and base colour: half-way between them, moved as
// little as needed to read on the base and to stay apart from typed text.
QString placeholder_text(const QString &text, const QString &base);

} // namespace theme_colours
