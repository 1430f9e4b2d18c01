# The user data store at the sizes a long-time user reaches.
nurvelo_add_benchmark(bench_store ${CMAKE_CURRENT_LIST_DIR}/bench_store.cpp)
