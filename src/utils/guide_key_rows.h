#pragma once

#include "utils/key_place.h"

#include <QString>
#include <QVector>

// One row of a key table of the guide (a cell of class "shortcut-key" and the text beside it),
// with the commands its keys run. The description is the row's first other cell as plain text,
// so that a row whose wording changes must be looked at again here.
struct GuideKeyRow
{
    QString section; // the id of the guide's section that holds the table
    QString keys; // the key cell as written, several keys separated by " / "
    QString description;
    KeyCommands command;
};

// Every key row of the guide's tables, in the guide's order.
const QVector<GuideKeyRow> &guide_key_rows();
