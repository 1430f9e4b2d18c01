# The translations: loading one on first use, its memory, and searches of it.
nurvelo_add_benchmark(bench_translations ${CMAKE_CURRENT_LIST_DIR}/bench_translations.cpp)
target_compile_definitions(bench_translations PRIVATE NURVELO_TREE_ROOT="${NURVELO_TREE_ROOT}")
