# The mushaf page view: turning pages, opening it, its memory and a resize.
nurvelo_add_benchmark(page_view_probe ${CMAKE_CURRENT_LIST_DIR}/page_view_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_common.h LIBS nurvelo_ui)
