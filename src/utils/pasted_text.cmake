#What a paste into an editor of stored text inserts.
target_sources(nurvelo_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}
               / pasted_text.h ${CMAKE_CURRENT_LIST_DIR} / pasted_text.cpp)
