# Downloading a reciter's 6,236 verse files from a server on this machine.
nurvelo_add_benchmark(bench_downloads ${CMAKE_CURRENT_LIST_DIR}/bench_downloads.cpp)
