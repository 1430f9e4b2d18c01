# The divisions: loading the table, every lookup of every verse, and listing a juz.
nurvelo_add_benchmark(bench_divisions ${CMAKE_CURRENT_LIST_DIR}/bench_divisions.cpp)
target_compile_definitions(bench_divisions PRIVATE NURVELO_TREE_ROOT="${NURVELO_TREE_ROOT}")
