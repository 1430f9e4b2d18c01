# The divisions: loading the table, every lookup of every verse, and listing a juz.
nurvelo_add_benchmark(bench_divisions ${CMAKE_CURRENT_LIST_DIR}/bench_divisions.cpp)
target_compile_definitions(bench_divisions PRIVATE NURVELO_TREE_ROOT="${NURVELO_TREE_ROOT}")
# The divisions in the window: listing juz 30, with surah 2 and a search beside it.
nurvelo_add_benchmark(division_probe ${CMAKE_CURRENT_LIST_DIR}/division_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_common.h LIBS nurvelo_ui)
