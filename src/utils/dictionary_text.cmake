# The texts and rules of the word dictionary and the notes manager that are not drawing.
target_sources(
  nurvelo_core
  PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dictionary_text.h
          ${CMAKE_CURRENT_LIST_DIR}/dictionary_text.cpp
          ${CMAKE_CURRENT_LIST_DIR}/definition_markers.h
          ${CMAKE_CURRENT_LIST_DIR}/definition_markers.cpp
          ${CMAKE_CURRENT_LIST_DIR}/notes_manager_text.h
          ${CMAKE_CURRENT_LIST_DIR}/notes_manager_text.cpp)
