#pragma once

#include "models/statistics/search_statistics.h"

#include <QString>
#include <QVector>

#include <optional>

// The rules of the distribution strip above a search's results: the whole text from its first
// verse to its last, one segment per surah as wide as the surah is long (in verses), each
// shaded by the occurrences the search found in it. Nothing here draws; the widget fills the
// rectangles these give it.

// One surah of the strip, in text order.
struct StripSurah
{
    int length = 0; // the surah's verses in the text
    int verses = 0; // its verses that the search found
    qint64 occurrences = 0;
    int first_ayah = 0; // the first found verse in list order, 0 when none was found
    int shade = 0; // 0 for no match, else 1 (fewest) to the strip's steps (most)

    bool has_matches() const { return verses > 0; }
};

// The strip of one search: index 0 is surah 1.
struct StripData
{
    QVector<StripSurah> surahs;

    bool empty() const { return surahs.isEmpty(); }
    int count() const { return surahs.size(); }
    // Nothing for a number outside the text.
    const StripSurah *of(int surah) const;
};

// The shading steps of a surah with matches; step 1 is the lightest shade.
constexpr int kStripShadeSteps = 5;

// The strip of found verses (any order; list order decides each surah's first result) over a
// text whose surahs have these lengths. Verses outside the text are left out.
StripData strip_data(const QVector<int> &surah_lengths, const QVector<FoundVerse> &found,
                     int steps = kStripShadeSteps);

// The step of a surah with `weight` occurrences when the heaviest surah has `heaviest`: 0 for
// none, 1 for one, `steps` for the heaviest, logarithmic in between: a handful of matches
// stays visible beside a surah of hundreds.
int shade_step(qint64 weight, qint64 heaviest, int steps = kStripShadeSteps);

// The edges of the segments across `width` pixels, from the text's start: segment i (surah
// i + 1) covers [edges[i], edges[i + 1]). As many edges as lengths plus one, the first 0 and
// the last `width`. Every segment is at least one pixel wide while the width allows it, so a
// short surah with matches never vanishes; the rest is shared in proportion to the lengths.
QVector<int> strip_edges(const QVector<int> &surah_lengths, int width);

// The surah (1-based) whose segment holds the offset from the text's start, 0 outside them.
int surah_at(const QVector<int> &edges, int offset);

// "البقرة: 132 آية، 260 موضعاً", "الكوثر: آية واحدة، موضع واحد": the counted nouns agree
// with their numbers as in the statistics window.
QString strip_tip(const QString &surah_name, int verses, qint64 occurrences);

// The arrow keys follow the strip on screen: Right goes towards the segment drawn to the right.
// In a right-to-left strip the text starts at the right edge, so Right goes back through the
// text (-1) and Left on (+1); in a left-to-right strip the other way round.
int arrow_step(bool right_arrow, bool right_to_left);

// The nearest surah with matches from `from` in the direction `step` (+1 on through the text,
// -1 back), `from` itself excluded; from nothing, the first (+1) or last (-1) surah with
// matches. Nothing past the last or before the first: the walk stops at the ends.
std::optional<int> next_with_matches(const StripData &strip, std::optional<int> from, int step);
