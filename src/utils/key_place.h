#pragma once

#include <QString>
#include <QStringList>

// Where a key of the key tables acts: the main window (its own keys and its menu), the search
// field, or one of the windows that read their keys themselves; DetailView: the keys the verse's
// context and its note panel (and the window's buttons) take for themselves.
enum class KeyPlace {
    Window,
    SearchField,
    CourseManager,
    NotesManager,
    Bookmarks,
    Dictionary,
    DetailView
};

// The commands a key table row stands for, one for each key the row names, in the row's order;
// a row that names several keys for one command names that command once.
struct KeyCommands
{
    KeyPlace place = KeyPlace::Window;
    QStringList commands;
};
