# The word dictionary and the notes manager at the sizes a long-time user reaches.
nurvelo_add_benchmark(bench_dictionary ${CMAKE_CURRENT_LIST_DIR}/bench_dictionary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_common.h LIBS nurvelo_ui)
