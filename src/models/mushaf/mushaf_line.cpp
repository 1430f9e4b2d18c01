/*
 * Recovers a word without its printed marks, and a line's text from its words.
 */
#include "models/mushaf/mushaf_line.h"

#include <QStringList>

namespace {

const QChar kNoBreak(0x00A0);
const QChar kQuarterMark(0x06DE);

} // namespace

QString MushafWord::bare() const
{
    QString word = text;
    if (ends_verse) {
        // Searching from the end finds the blank before the number, even when a quarter mark put
        // another one near the start.
        const int blank = word.lastIndexOf(kNoBreak);
        if (blank >= 0)
            word.truncate(blank);
    }
    if (word.size() > 1 && word.at(0) == kQuarterMark && word.at(1) == kNoBreak)
        word.remove(0, 2);
    return word;
}

QString MushafLine::text() const
{
    QStringList parts;
    parts.reserve(words.size());
    for (const MushafWord &word : words)
        parts << word.text;
    return parts.join(QLatin1Char(' '));
}
