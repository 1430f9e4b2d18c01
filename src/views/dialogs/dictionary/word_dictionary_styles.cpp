/*
 * Builds the Qt style sheets of the word dictionary as strings, one function for each part of the
 * dialog. The functions keep no state: the theme comes in as a flag, and the caller applies the
 * result and asks again when the theme or the editing state changes. Most dark colours that vary
 * come from theme_colours::dark(), while the light ones are written out here.
 */
#include "views/dialogs/dictionary/word_dictionary_styles.h"

#include "utils/theme_colours.h"

namespace word_dictionary_styles {

QString dialog(bool dark)
{
    if (dark) {
        // The order of the button rules matters. A pressed button is usually hovered too, and
        // between equally specific rules Qt lets the later one win, so pressed has to follow
        // hover. The focus rule sets only the border and therefore combines with either
        // background. %1 is the background of the dialog and %2 that of the text fields.
        return QStringLiteral(
                   "QDialog { background-color: %1; }"
                   "QLabel { color: #E0E0E0; }"
                   "QLineEdit, QPlainTextEdit { background-color: %2; color: #FFFFFF;"
                   " border: 1px solid #555555; border-radius: 3px; padding: 5px; }"
                   "QListWidget { background-color: #252525; color: #FFFFFF; border: 1px solid "
                   "#555555;"
                   " border-radius: 3px; alternate-background-color: #2A2A2A; }"
                   "QListWidget::item:selected { background-color: #2A5C82; color: white; }"
                   "QPushButton { background-color: #4A4A4A; color: #FFFFFF; border: 1px solid "
                   "#5A5A5A;"
                   " padding: 5px 10px; border-radius: 3px; }"
                   "QPushButton:hover { background-color: #5A5A5A; }"
                   "QPushButton:pressed { background-color: #3A3A3A; }"
                   "QPushButton:disabled { background-color: #353535; color: #777777; }"
                   "QPushButton:focus { border: 1px solid #90CAF9; }"
                   "QPushButton[letter=\"true\"] { padding: 0px; }"
                   "QSplitter::handle { background-color: #555555; }"
                   "QWidget#letter_area { background: transparent; }"
                   "QStatusBar { color: #E0E0E0; background: transparent; }")
            .arg(theme_colours::dark().dictionary, theme_colours::dark().dictionary_field);
    }
    // Nothing is filled in here, since the light colours are fixed. Labels, the letter area and
    // the status bar get no rule of their own, unlike in the dark sheet, and so no text colour
    // from this one.
    return QStringLiteral(
        "QDialog { background-color: #F5F5F5; }"
        "QLineEdit, QPlainTextEdit { border: 1px solid #CCCCCC; border-radius: 3px;"
        " padding: 5px; }"
        "QListWidget { border: 1px solid #CCCCCC; border-radius: 3px;"
        " alternate-background-color: #F8F8F8; }"
        "QListWidget::item:selected { background-color: #E3F2FD; color: black; }"
        "QPushButton { background-color: #F0F0F0; border: 1px solid #CCCCCC; padding: 5px 10px;"
        " border-radius: 3px; }"
        "QPushButton:hover { background-color: #E0E0E0; }"
        "QPushButton:pressed { background-color: #D0D0D0; }"
        "QPushButton:disabled { background-color: #F5F5F5; color: #AAAAAA; }"
        "QPushButton:focus { border: 1px solid #1565C0; }"
        // The 35-pixel letter buttons would clip wide letters inside 10 pixels of padding.
        "QPushButton[letter=\"true\"] { padding: 0px; }"
        "QSplitter::handle { background-color: #DDDDDD; }");
}

// Only the background tells read-only from writable; font, border and padding stay the same, so
// the text does not shift when the state changes.
QString definition_editor(bool dark, bool read_only)
{
    if (dark) {
        return QStringLiteral("QPlainTextEdit { font-family: 'Amiri'; font-size: 14pt;"
                              " background-color: %1; color: #FFFFFF; border: 1px solid #555555;"
                              " border-radius: 5px; padding: 10px; }")
            .arg(read_only ? theme_colours::dark().editor_read_only : theme_colours::dark().editor);
    }
    return QStringLiteral("QPlainTextEdit { font-family: 'Amiri'; font-size: 14pt;"
                          " background-color: %1; border: 1px solid #CCCCCC; border-radius: 5px;"
                          " padding: 10px; }")
        .arg(read_only ? QStringLiteral("#F9F9F9") : QStringLiteral("white"));
}

// Marks editing by a 2-pixel amber border in both themes, against 1 pixel of grey in
// definition_editor. The font and padding repeat those of definition_editor because the sheet has
// to be complete in itself.
QString definition_editing(bool dark)
{
    // The theme's part is finished first: in the dark theme the inner %1 takes its colour, and the
    // resulting text then replaces the outer %1. The two markers belong to different strings and
    // do not clash.
    return QStringLiteral("QPlainTextEdit { font-family: 'Amiri'; font-size: 14pt;"
                          " border: 2px solid #FFA000; border-radius: 5px; padding: 10px; %1 }")
        .arg(dark ? QStringLiteral("background-color: %1; color: #FFFFFF;")
                        .arg(theme_colours::dark().editor_editing)
                  : QStringLiteral("background-color: #FFF8E1;"));
}

QString title_label(bool dark)
{
    // Only the colour depends on the theme. The padding sets this label apart from word_label,
    // which is also 2 points smaller.
    return QStringLiteral("QLabel { font-family: 'Amiri'; font-size: 18pt; font-weight: bold;"
                          " color: %1; padding: 5px; }")
        .arg(dark ? theme_colours::dark().dictionary_title : QStringLiteral("#2E7D32"));
}

QString word_label(bool dark)
{
    return QStringLiteral("QLabel { font-family: 'Amiri'; font-size: 16pt; font-weight: bold;"
                          " color: %1; }")
        .arg(dark ? theme_colours::dark().dictionary_word : QStringLiteral("#1565C0"));
}

QString timestamp_label(bool dark)
{
    return QStringLiteral("QLabel { font-family: 'Segoe UI'; font-size: 9pt; color: %1; }")
        .arg(dark ? theme_colours::dark().dictionary_timestamp : QStringLiteral("#666666"));
}

} // namespace word_dictionary_styles
