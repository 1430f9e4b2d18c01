# Export and import of a long-time reader's data, with the dialog's log.
nurvelo_add_benchmark(bench_transfer ${CMAKE_CURRENT_LIST_DIR}/bench_transfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_common.h LIBS nurvelo_ui)
