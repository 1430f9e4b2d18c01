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
// The fixed looks of the title, the shown word and its timestamp line.
QString title_label();
QString word_label();
QString timestamp_label();

} // namespace word_dictionary_styles
