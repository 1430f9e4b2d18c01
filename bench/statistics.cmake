# The statistics of a search: counting where its verses fall, the words of each surah, the word
# index and the suggestions for a query that finds nothing.
nurvelo_add_benchmark(bench_statistics ${CMAKE_CURRENT_LIST_DIR}/bench_statistics.cpp)
target_compile_definitions(bench_statistics PRIVATE NURVELO_TREE_ROOT="${NURVELO_TREE_ROOT}")
# The statistics window with its charts for "الله", and the suggestions for a misspelt word.
nurvelo_add_benchmark(statistics_probe ${CMAKE_CURRENT_LIST_DIR}/statistics_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_common.h LIBS nurvelo_ui)
