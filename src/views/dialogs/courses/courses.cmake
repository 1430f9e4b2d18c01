# The course manager, its entry painter and button layout, and the course picker.
target_sources(nurvelo_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/flow_layout.h ${CMAKE_CURRENT_LIST_DIR}/flow_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/course_item_delegate.h ${CMAKE_CURRENT_LIST_DIR}/course_item_delegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/course_selection_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/course_selection_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/course_manager_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/course_manager_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/course_manager_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/course_manager_entries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/course_manager_notes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/course_manager_recovery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/course_manager_print.cpp
)
