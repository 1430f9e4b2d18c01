#pragma once

#include <QString>
#include <QStringList>

// Where a key of the key tables acts: the main window (its own keys and its menu), the search
// field, or one of the windows that read their keys themselves.
enum class KeyPlace { Window, SearchField, CourseManager, NotesManager, Bookmarks, Dictionary };

// The commands a key table row stands for, one for each key the row names, in the row's order;
// a row that names several keys for one command names that command once.
struct KeyCommands
{
    KeyPlace place = KeyPlace::Window;
    QStringList commands;
};
