# How freed memory is kept for reuse.
target_sources(nurvelo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/heap_reuse.h ${CMAKE_CURRENT_LIST_DIR}/heap_reuse.cpp)
