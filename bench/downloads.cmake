# Downloading a reciter's 6,236 verse files from a server on this machine.
nurvelo_add_benchmark(bench_downloads ${CMAKE_CURRENT_LIST_DIR}/bench_downloads.cpp)
# The window's stalls, CPU share and memory while its Reciters window downloads everything.
nurvelo_add_benchmark(reciters_probe ${CMAKE_CURRENT_LIST_DIR}/reciters_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_common.h LIBS nurvelo_ui)
