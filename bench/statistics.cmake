# The statistics window with its charts for "الله", and the suggestions for a misspelt word.
nurvelo_add_benchmark(statistics_probe ${CMAKE_CURRENT_LIST_DIR}/statistics_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_common.h LIBS nurvelo_ui)
