#pragma once

#include <QString>

// The word dictionary's looks in the dark and the light theme.
namespace word_dictionary_styles {

// The dialog's own style sheet: background, labels, fields, list, buttons, splitter, letter
// area and status bar.
QString dialog(bool dark);
// The definition editor outside editing, read-only or not.
QString definition_editor(bool dark, bool read_only);
// The definition editor while a definition is being edited.
QString definition_editing(bool dark);
// The looks of the title, the shown word and its timestamp line.
QString title_label(bool dark);
QString word_label(bool dark);
QString timestamp_label(bool dark);

} // namespace word_dictionary_styles
