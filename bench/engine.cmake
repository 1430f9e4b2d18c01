nurvelo_add_benchmark(bench_engine ${CMAKE_CURRENT_LIST_DIR}/bench_engine.cpp)
target_compile_definitions(bench_engine PRIVATE NURVELO_TREE_ROOT="${NURVELO_TREE_ROOT}")
