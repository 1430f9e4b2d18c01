// Speed of the search statistics on the shipped text: what they add to a search, and the
// suggestions for a query that finds nothing.
#include "core_bench_main.h"
#include "models/divisions/divisions.h"
#include "models/search_engine.h"
#include "models/statistics/search_statistics.h"
#include "models/statistics/search_suggestions.h"

#include <benchmark/benchmark.h>

namespace {

const SearchEngine &engine()
{
    static const SearchEngine shared{
        SearchEngine::development_layout(QStringLiteral(NURVELO_TREE_ROOT))};
    return shared;
}

const Divisions &divisions()
{
    static const Divisions shared
        = Divisions::load(ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT)));
    return shared;
}

QVector<FoundVerse> found_by(const QString &query)
{
    const SearchEngine::PendingRows rows = engine().search_rows(query, std::nullopt);
    QVector<FoundVerse> found;
    found.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const VerseRef verse = rows.verse(i);
        found.append({verse.surah, verse.ayah, rows.occurrences(i)});
    }
    return found;
}

// The matching alone, for comparison: what the search costs before any row is built.
void matching(benchmark::State &state, const char *query)
{
    const QString q = QString::fromUtf8(query);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine().search_rows(q, std::nullopt).size());
}
BENCHMARK_CAPTURE(matching, alef, "ا")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(matching, allah, "الله")->Unit(benchmark::kMillisecond);

// What the statistics add to a search: from its verses and their counts to the totals, the
// places, the surahs and the juz.
void statistics(benchmark::State &state, const char *query)
{
    const QVector<FoundVerse> found = found_by(QString::fromUtf8(query));
    for (auto _ : state)
        benchmark::DoNotOptimize(statistics_of(found, divisions()).occurrences);
    state.counters["verses"] = found.size();
}
BENCHMARK_CAPTURE(statistics, alef, "ا")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(statistics, allah, "الله")->Unit(benchmark::kMillisecond);

void surah_words(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(surah_word_counts(engine()).size());
}
BENCHMARK(surah_words)->Unit(benchmark::kMillisecond);

void word_index(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WordIndex(engine(), false).size());
}
BENCHMARK(word_index)->Unit(benchmark::kMillisecond);

// The suggestions for a query that finds nothing, over a word index already made: the close
// words, then a search of each candidate to count its verses.
void suggestions(benchmark::State &state, const char *query)
{
    const QString q = QString::fromUtf8(query);
    WordIndexes indexes(engine());
    indexes.of(false);
    const auto verses_of = [](const QString &candidate) {
        return engine().search_rows(candidate, std::nullopt).size();
    };
    int offered = 0;
    for (auto _ : state)
        offered = search_suggestions(indexes, q, verses_of).size();
    state.counters["offered"] = offered;
}
BENCHMARK_CAPTURE(suggestions, whole_word, "#الرحمان")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(suggestions, substring, "الرحمان")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(suggestions, word_start, "رحمم%")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(suggestions, phrase, "ذلك الكتاب لا ريبب")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(suggestions, far_word, "قسطنطينية")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return run_core_benchmarks(argc, argv);
}
