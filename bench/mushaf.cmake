# The mushaf's lines: loading the file into the page model, and asking it for every page.
nurvelo_add_benchmark(bench_mushaf ${CMAKE_CURRENT_LIST_DIR}/bench_mushaf.cpp)
target_compile_definitions(bench_mushaf PRIVATE NURVELO_TREE_ROOT="${NURVELO_TREE_ROOT}")
