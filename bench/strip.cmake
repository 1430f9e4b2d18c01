# The distribution strip: from a search's rows to the strip's data, and the strip's painting.
nurvelo_add_benchmark(strip_probe ${CMAKE_CURRENT_LIST_DIR}/strip_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_common.h LIBS nurvelo_ui)
