// Speed of the page model on the shipped file: reading resources/mushaf.txt and building the
// pages (what opening the page view pays once), and the lookups a page turn makes on every page.
#include "core_bench_main.h"
#include "models/mushaf/mushaf_pages.h"
#include "process_figures.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

ResourceLayout tree()
{
    return ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT));
}

const MushafPages &pages()
{
    static const MushafPages shared = MushafPages::load(tree());
    return shared;
}

void load(benchmark::State &state)
{
    for (auto _ : state) {
        const MushafPages m = MushafPages::load(tree());
        benchmark::DoNotOptimize(m.page_count());
    }
    state.counters["file_bytes"]
        = double(QFileInfo(QStringLiteral(NURVELO_TREE_ROOT "/resources/mushaf.txt")).size());
    state.counters["lines"] = 9046;
}
BENCHMARK(load)->Unit(benchmark::kMillisecond);

void memory(benchmark::State &state)
{
    std::unique_ptr<MushafPages> kept;
    double added = 0;
    for (auto _ : state) {
        const double before = resident_mb();
        kept = std::make_unique<MushafPages>(MushafPages::load(tree()));
        added = resident_mb() - before;
    }
    state.counters["resident_mb_added"] = added;
}
BENCHMARK(memory)->Iterations(1)->Unit(benchmark::kMillisecond);

// For each of the 604 pages: its spread, its verses, its lines and words, as a turn asks.
void every_page(benchmark::State &state)
{
    const MushafPages &m = pages();
    for (auto _ : state) {
        qint64 sum = 0;
        for (int page = 1; page <= m.page_count(); ++page) {
            sum += m.spread_of(page)->right + m.verses(page)->last.ayah + m.lines(page).size()
                + m.words(page).size();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["pages"] = pages().page_count();
}
BENCHMARK(every_page)->Unit(benchmark::kMicrosecond);

// The page of every verse, as the status line and the recitation ask.
void page_of_every_verse(benchmark::State &state)
{
    const MushafPages &m = pages();
    for (auto _ : state) {
        qint64 sum = 0;
        for (int surah = 1; surah <= m.surah_count(); ++surah) {
            const auto span = m.surah_pages(surah);
            for (int ayah = 1; m.page_of({surah, ayah}) > 0; ++ayah)
                sum += m.page_of({surah, ayah}) + span->first;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(page_of_every_verse)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return run_core_benchmarks(argc, argv);
}
