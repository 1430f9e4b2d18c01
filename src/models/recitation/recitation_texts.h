#pragma once

#include <QString>

// What the status line says of a recitation.
namespace recitation_texts {

// The file being recited and the state of the command that recites it.
struct Playing
{
    int ayah = 0;
    QString chapter;
    int position = 0; // of the file in the command's sequence, from 1
    int total = 0;
    bool basmalah = false; // the basmalah before verse 1
    bool repeating = false;
    int cycle = 0; // the pass being recited, from 1
    int cycles = 0; // the passes asked for; 0 for endless repeats
    bool paused = false;
};

// "إستماع إلى الآية 3 من سورة البقرة 2/6", the basmalah's own line before a verse 1, the pass
// of a repeat (" repeating (2/5) ", or " repeating (cycle 3) " for endless repeats), and the
// sign of a pause in front while paused. Rich text, right to left.
QString status(const Playing &playing);

} // namespace recitation_texts
