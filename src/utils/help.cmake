# The help windows' rules: the cached help page with its dark style, when the browser engine
# may start, and the shortcut table.
target_sources(nurvelo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/compact_help_table.h
  ${CMAKE_CURRENT_LIST_DIR}/compact_help_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_page_style.h
  ${CMAKE_CURRENT_LIST_DIR}/help_page_style.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_cache_manager.h
  ${CMAKE_CURRENT_LIST_DIR}/help_cache_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_engine_rule.h
  ${CMAKE_CURRENT_LIST_DIR}/help_engine_rule.cpp)
