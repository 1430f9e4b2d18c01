// Speed of the search engine on the shipped text.
#include "core_bench_main.h"
#include "models/search_engine.h"


#include <benchmark/benchmark.h>

namespace {

// Times building a search engine from the development tree, and then its queries, a surah listing
// and the word list. The construction benchmark makes its own engine in each pass; the others
// share one static engine that is built on first use and only read afterwards, so their order does
// not change what they find.
ResourceLayout tree()
{
    return ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT));
}

const SearchEngine &engine()
{
    static const SearchEngine shared(tree());
    return shared;
}

// The engine is local to the loop body, so its destruction is timed along with its construction.
void construction(benchmark::State &state)
{
    for (auto _ : state) {
        SearchEngine e(tree());
        benchmark::DoNotOptimize(e.get_verse_count(2));
    }
}
BENCHMARK(construction)->Unit(benchmark::kMillisecond);

void search(benchmark::State &state, const char *query)
{
    // Converted once, ahead of the loop, so that decoding the UTF-8 is not part of the search
    // time.
    const QString q = QString::fromUtf8(query);
    qint64 rows = 0;
    for (auto _ : state) {
        const auto result = engine().search_verses(q);
        rows = result.rows.size();
        benchmark::DoNotOptimize(result.total);
    }
    state.counters["rows"] = double(rows);
}
// Each capture registers the same function under its own name, such as search/allah, and only the
// query text differs, so the times can be compared directly.
BENCHMARK_CAPTURE(search, allah, "الله")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, exact_allah, "#الله")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, starts_rahman, "الرحمن%")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, ends_oon, "%ون")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, alef_nearly_all, "ا")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, phrase_qul_huwa, "قل هو")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, rare_word, "فسيكفيكهم")->Unit(benchmark::kMillisecond);

void surah_listing(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(engine().search_by_surah(2).size());
}
BENCHMARK(surah_listing)->Unit(benchmark::kMillisecond);

void word_list(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(engine().get_all_simplified_words().size());
}
BENCHMARK(word_list)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return run_core_benchmarks(argc, argv);
}
