#pragma once

#include <QColor>

// The colours of a mushaf page in each theme: a cream page in the light theme, a true dark page
// (not an inverted one) in the dark theme. The text, the margins' texts and the frames read at
// WCAG AA (4.5:1) on the page and on every verse background.
struct PageColours
{
    QColor surround; // around the pages
    QColor page;
    QColor text;
    QColor margin_text;
    QColor frame;
    QColor current; // the current verse's soft background
    QColor selected; // a selected run
    QColor recited; // the verse being recited
    QColor mark; // note, bookmark and pinned marks

    static PageColours of(bool dark);
};
