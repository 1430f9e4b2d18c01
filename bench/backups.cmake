# The automatic backups of a large store: backup, listing, restore.
nurvelo_add_benchmark(bench_backups ${CMAKE_CURRENT_LIST_DIR}/bench_backups.cpp)
