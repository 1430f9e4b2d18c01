// Speed and memory of the translations on the shipped files.
#include "core_bench_main.h"
#include "models/translations/translation.h"
#include "models/translations/translation_library.h"


#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

namespace {

ResourceLayout tree()
{
    return ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT));
}

qint64 heap_in_use()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// A translation's first use, as the window and the command line meet it: a library that has
// read nothing yet, asked for one translation. "memory_mb" is what the translation says it
// holds, "heap_mb" how much the heap grew while loading it (the catalogue included).
void first_use(benchmark::State &state, const char *code)
{
    const QString name = QString::fromLatin1(code);
    double memory = 0;
    double heap = 0;
    for (auto _ : state) {
        const qint64 before = heap_in_use();
        TranslationLibrary library(tree());
        const std::shared_ptr<const Translation> translation = library.get(name);
        benchmark::DoNotOptimize(translation->size());
        state.PauseTiming();
        heap = double(heap_in_use() - before) / (1024.0 * 1024.0);
        memory = double(translation->memory_bytes()) / (1024.0 * 1024.0);
        state.ResumeTiming();
    }
    state.counters["memory_mb"] = memory;
    state.counters["heap_mb"] = heap;
}
BENCHMARK_CAPTURE(first_use, en, "en")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(first_use, bn, "bn")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(first_use, id, "id")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(first_use, ru, "ru")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(first_use, ur, "ur")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(first_use, zh, "zh")->Unit(benchmark::kMillisecond);

const TranslationLibrary &library()
{
    static const TranslationLibrary shared(tree());
    return shared;
}

// The engine's search: matching verses with their spans and the total.
void search(benchmark::State &state, const char *code, const char *query)
{
    const std::shared_ptr<const Translation> translation = library().get(QString::fromLatin1(code));
    const QString q = QString::fromUtf8(query);
    qint64 rows = 0;
    qint64 total = 0;
    for (auto _ : state) {
        const TranslationSearchResult result = translation->search(q);
        rows = result.matches.size();
        total = result.total;
        benchmark::DoNotOptimize(result.total);
    }
    state.counters["rows"] = double(rows);
    state.counters["total"] = double(total);
}
BENCHMARK_CAPTURE(search, en_mercy, "en", "mercy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, en_the, "en", "the")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, en_whole_the, "en", "#the")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, en_phrase, "en", "the book")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, fr_accents, "fr", "misericorde")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, zh_allah, "zh", "安拉")->Unit(benchmark::kMillisecond);

// What a listing asks of a loaded translation: the text of every verse of surah 2.
void surah_texts(benchmark::State &state)
{
    const std::shared_ptr<const Translation> translation = library().get(QStringLiteral("en"));
    for (auto _ : state) {
        for (int ayah = 1; ayah <= 286; ++ayah)
            benchmark::DoNotOptimize(translation->text(2, ayah).size());
    }
}
BENCHMARK(surah_texts)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return run_core_benchmarks(argc, argv);
}
