// Speed of the divisions on the shipped file: loading it, every lookup of every verse, the mark
// labels of every verse, and listing juz 30 as rows.
#include "core_bench_main.h"
#include "models/divisions/division_texts.h"
#include "models/divisions/divisions.h"
#include "models/search_engine.h"

#include <benchmark/benchmark.h>

namespace {

ResourceLayout tree()
{
    return ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT));
}

const Divisions &divisions()
{
    static const Divisions shared = Divisions::load(tree());
    return shared;
}

// What start-up pays: reading the file and building the tables.
void load(benchmark::State &state)
{
    for (auto _ : state) {
        const Divisions d = Divisions::load(tree());
        benchmark::DoNotOptimize(d.verse_count());
    }
}
BENCHMARK(load)->Unit(benchmark::kMillisecond);

// Every division of every verse, asked by surah and ayah as the window and the command line
// ask: juz, hizb, quarter, page, manzil, ruku, sajdah, and whether it begins a juz, hizb or
// quarter.
void all_divisions_of_all_verses(benchmark::State &state)
{
    const Divisions &d = divisions();
    for (auto _ : state) {
        qint64 sum = 0;
        for (int surah = 1; surah <= d.surah_count(); ++surah) {
            const int verses = d.verse_count(surah);
            for (int ayah = 1; ayah <= verses; ++ayah) {
                const VerseDivisions at = *d.of(surah, ayah);
                const int index = d.index_of(surah, ayah);
                sum += at.juz + at.hizb + at.quarter + at.page + at.manzil + at.ruku + at.sajdah
                    + d.begins(DivisionKind::Juz, index) + d.begins(DivisionKind::Hizb, index)
                    + d.begins(DivisionKind::Quarter, index);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["verses"] = d.verse_count();
}
BENCHMARK(all_divisions_of_all_verses)->Unit(benchmark::kMicrosecond);

// The mark label of every verse (empty for most), as rows would ask for them.
void mark_labels_of_all_verses(benchmark::State &state)
{
    const Divisions &d = divisions();
    int marks = 0;
    for (auto _ : state) {
        marks = 0;
        for (int i = 0; i < d.verse_count(); ++i)
            marks += !division_texts::mark_label(d, i).isEmpty();
        benchmark::DoNotOptimize(marks);
    }
    state.counters["marks"] = marks;
}
BENCHMARK(mark_labels_of_all_verses)->Unit(benchmark::kMicrosecond);

// Juz 30 (564 verses across 37 surahs) listed as rows by the engine.
void list_juz_30(benchmark::State &state)
{
    static const SearchEngine engine(tree());
    const VerseSpan span = *divisions().range(DivisionKind::Juz, 30);
    int rows = 0;
    for (auto _ : state) {
        const VerseResults listed = engine.search_by_range(span);
        rows = listed.size();
        benchmark::DoNotOptimize(listed.data());
    }
    state.counters["rows"] = rows;
}
BENCHMARK(list_juz_30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return run_core_benchmarks(argc, argv);
}
