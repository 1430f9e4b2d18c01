#pragma once

#include <QString>
#include <QVector>

class Divisions;
class SearchEngine;

// One verse a search found, with the occurrences the search counted in it.
struct FoundVerse
{
    int surah = 0;
    int ayah = 0;
    int occurrences = 0;
};

// The verses and occurrences of a search in one place: a surah, the Meccan or the Medinan
// surahs.
struct FoundCount
{
    int verses = 0;
    qint64 occurrences = 0;
};

struct SurahCount
{
    int surah = 0;
    int verses = 0;
    qint64 occurrences = 0;
};

// Where the verses of a search fall: totals, the Meccan and Medinan split, the surahs with
// matches (in text order) and the occurrences of each of the 30 juz. Counted from the search's
// own verses, without searching again.
struct SearchStatistics
{
    int verses = 0;
    qint64 occurrences = 0;
    int surahs = 0;
    FoundCount meccan;
    FoundCount medinan;
    QVector<SurahCount> per_surah;
    QVector<qint64> per_juz; // index 0 is juz 1; as many as the divisions have

    // The entry of a surah, nothing when it has no match.
    const SurahCount *of_surah(int surah) const;
};

// The statistics of found verses, in any order; verses the divisions do not know count in the
// totals and their surah but in no juz and in neither place.
SearchStatistics statistics_of(const QVector<FoundVerse> &found, const Divisions &divisions);

// The words of each surah of the text (index 0 is surah 1), counted as the search counts them:
// runs of letters between spaces of the normalized text.
QVector<int> surah_word_counts(const SearchEngine &engine);

// Occurrences per 1,000 words, 0 for a surah of no words.
double per_thousand_words(qint64 occurrences, int words);
