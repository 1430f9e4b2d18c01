# Text files replaced only once they are completely written.
target_sources(nurvelo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/atomic_write.h ${CMAKE_CURRENT_LIST_DIR}/atomic_write.cpp)
