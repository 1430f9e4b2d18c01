#pragma once

#include "models/verse_span.h"

#include <QString>

class Divisions;

// What of a reciter lies in its folder on disk.
namespace reciter_folder {

// A verse file that counts as stored: there and not empty (an empty one is what a crash can
// leave of a file that was renamed before its bytes reached the disk).
// Where the reciters' folders lie: the setting "Recitation/Root", else "audio" in the program's
// data folder.
QString root();

bool has_file(const QString &folder, const VerseRef &verse);

struct Tally
{
    int verses = 0; // verse files of the text (basmalah files not counted)
    qint64 bytes = 0; // their size
};
// One pass over the folder's names; a folder that does not exist holds nothing.
Tally tally(const QString &folder, const Divisions &divisions);

} // namespace reciter_folder
