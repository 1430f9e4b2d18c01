/*
 * Counts where found verses fall and how many words each surah has, so that matches can be
 * compared between surahs of different length. statistics_of makes one pass over the verses,
 * filling the totals, the surahs, the juz and the two places together. surah_word_counts reads the
 * engine's normalized text instead, and per_thousand_words joins an occurrence count with a word
 * count.
 */
#include "models/statistics/search_statistics.h"

#include "models/arabic_normalizer.h"
#include "models/divisions/divisions.h"
#include "models/search_engine.h"

#include <algorithm>
#include <map>

// The binary search needs per_surah in ascending order of surah, as statistics_of leaves it. The
// pointer is into that vector and is lost when the vector changes.
const SurahCount *SearchStatistics::of_surah(int surah) const
{
    const auto found = std::lower_bound(
        per_surah.begin(), per_surah.end(), surah,
        [](const SurahCount &entry, int wanted) { return entry.surah < wanted; });
    return found != per_surah.end() && found->surah == surah ? &*found : nullptr;
}

SearchStatistics statistics_of(const QVector<FoundVerse> &found, const Divisions &divisions)
{
    SearchStatistics stats;
    stats.per_juz.fill(0, divisions.count(DivisionKind::Juz));
    // The ordered map lets verses arrive in any order and still yields the surahs ascending, which
    // of_surah relies on.
    std::map<int, SurahCount> surahs;
    for (const FoundVerse &verse : found) {
        ++stats.verses;
        stats.occurrences += verse.occurrences;
        SurahCount &surah = surahs[verse.surah];
        surah.surah = verse.surah;
        ++surah.verses;
        surah.occurrences += verse.occurrences;
        const int index = divisions.index_of(verse.surah, verse.ayah);
        // The totals and the surah are already counted at this point, so the juz and the two
        // places can add up to less than the totals.
        if (index < 0)
            continue;
        stats.per_juz[divisions.number(DivisionKind::Juz, index) - 1] += verse.occurrences;
        FoundCount &place = divisions.is_meccan(verse.surah) ? stats.meccan : stats.medinan;
        ++place.verses;
        place.occurrences += verse.occurrences;
    }
    stats.per_surah.reserve(int(surahs.size()));
    for (const auto &entry : surahs)
        stats.per_surah.append(entry.second);
    stats.surahs = stats.per_surah.size();
    return stats;
}

QVector<int> surah_word_counts(const SearchEngine &engine)
{
    QVector<int> words(engine.get_surah_range().second, 0);
    engine.visit_normalized(false, [&](int surah, int, QStringView text) {
        if (surah < 1 || surah > words.size())
            return;
        bool in_word = false;
        int count = 0;
        for (const QChar c : text) {
            const bool space = ArabicNormalizer::is_space(c.unicode());
            // A word is counted at its first letter, when a non-space follows a space or the start
            // of the verse. "ab  c" adds 1 at "a" and 1 at "c".
            count += !space && !in_word;
            in_word = !space;
        }
        words[surah - 1] += count;
    });
    return words;
}

double per_thousand_words(qint64 occurrences, int words)
{
    // Multiplying by 1000.0 makes the division a floating-point one: 3 occurrences in 2000 words
    // give 1.5.
    return words > 0 ? occurrences * 1000.0 / words : 0.0;
}
