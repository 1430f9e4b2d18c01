#pragma once

#include "models/verse_span.h"

#include <QString>
#include <QVector>

// One line of the printed mushaf: a surah header, a basmalah, or verse text.
enum class MushafLineKind { Header, Basmalah, Text };

// A word as the mushaf prints it: the last word of a verse carries a no-break space and the
// verse number in Arabic-Indic digits (drawn by the mushaf font as the verse-end ornament), a word
// that begins a hizb quarter the mark "۞" and a no-break space before it.
struct MushafWord
{
    QString text;
    VerseRef verse; // none ({0, 0}) on a header or basmalah line
    int index = 0; // its place among the words of its verse, from 0
    bool ends_verse = false;

    // The word without the verse number and the quarter mark.
    QString bare() const;
};

struct MushafLine
{
    int page = 0; // 1-604
    int number = 0; // 1-15 (1-8 on pages 1 and 2)
    MushafLineKind kind = MushafLineKind::Text;
    // Centred (the first two pages, headers, basmalahs, a surah's short closing line) or
    // justified to the page's width.
    bool centred = false;
    int surah = 0; // the surah a header begins
    QVector<MushafWord> words;

    // The words joined by blanks, as printed.
    QString text() const;
};
