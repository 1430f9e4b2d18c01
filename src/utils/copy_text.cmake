#The quotable clipboard text of copied verses.
target_sources(nurvelo_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}
               / copy_text.h ${CMAKE_CURRENT_LIST_DIR} / copy_text.cpp)
