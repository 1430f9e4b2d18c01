/*
 * Turns a loose selection of (surah, ayah) pairs into ranges in two passes: the first gathers
 * verse numbers per surah, the second sorts each group and cuts it wherever the numbers stop being
 * consecutive. An empty selection gives no ranges.
 */
#include "models/courses/verse_runs.h"

#include <algorithm>
#include <limits>

QVector<VerseRange> group_verse_runs(const QVector<QPair<int, int>> &verses)
{
    QVector<int> surah_order;
    QVector<QVector<int>> ayahs_of; // parallel to surah_order
    for (const auto &verse : verses) {
        int at = surah_order.indexOf(verse.first);
        if (at < 0) {
            at = surah_order.size();
            surah_order.append(verse.first);
            ayahs_of.append(QVector<int>());
        }
        ayahs_of[at].append(verse.second);
    }

    QVector<VerseRange> runs;
    for (int s = 0; s < surah_order.size(); ++s) {
        QVector<int> &ayahs = ayahs_of[s];
        std::sort(ayahs.begin(), ayahs.end());
        // A group is created together with its first verse, so first() always has a value.
        VerseRange run{surah_order.at(s), ayahs.first(), ayahs.first()};
        for (int i = 1; i < ayahs.size(); ++i) {
            // Only the next number extends a run; a repeated number starts a new one.
            if (run.end < std::numeric_limits<int>::max() && ayahs.at(i) == run.end + 1) {
                run.end = ayahs.at(i);
            } else {
                // Verses 5, 6, 6, 7 give the runs 5 to 6 and 6 to 7.
                runs.append(run);
                run = VerseRange{surah_order.at(s), ayahs.at(i), ayahs.at(i)};
            }
        }
        // The last run is still open when the loop ends.
        runs.append(run);
    }
    return runs;
}
