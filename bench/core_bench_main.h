#pragma once

#include "utils/heap_reuse.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// The main of a benchmark without windows: the heap kept as the application keeps it, and a
// core application for the Qt classes that need one.
inline int run_core_benchmarks(int argc, char **argv)
{
    keep_freed_heap_for_reuse(); // as the application does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
