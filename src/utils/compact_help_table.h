#pragma once

#include "utils/key_place.h"

#include <QString>
#include <QVector>

// One row of the compact shortcut table: a heading spanning both columns, an empty spacer
// row, or a shortcut with what it does.
struct CompactHelpRow
{
    enum class Kind { Heading, Empty, Entry };

    Kind kind = Kind::Entry;
    QString shortcut; // the heading's text for a heading row
    QString description;
    // What each key of an entry runs, and where: the key tables are checked against it.
    KeyCommands command;
};

// The fixed rows of the shortcut table, in order. The texts are written out rather than built
// from the key bindings: the table is a reading aid, grouped the way a reader looks for keys.
const QVector<CompactHelpRow> &compact_help_rows();

// Wraps a shortcut in a left-to-right embedding so that "Ctrl + Shift + H" keeps its order
// inside the right-to-left table.
QString left_to_right_embedded(const QString &text);
