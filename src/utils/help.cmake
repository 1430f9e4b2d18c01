# The help windows' rules: the cached help page with its dark style, when the browser engine
# may start, the shortcut table, and which command each row of the key tables stands for.
target_sources(nurvelo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/compact_help_table.h
  ${CMAKE_CURRENT_LIST_DIR}/compact_help_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/guide_key_rows.h
  ${CMAKE_CURRENT_LIST_DIR}/guide_key_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_place.h
  ${CMAKE_CURRENT_LIST_DIR}/help_page_style.h
  ${CMAKE_CURRENT_LIST_DIR}/help_page_style.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_cache_manager.h
  ${CMAKE_CURRENT_LIST_DIR}/help_cache_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_engine_rule.h
  ${CMAKE_CURRENT_LIST_DIR}/help_engine_rule.cpp)
