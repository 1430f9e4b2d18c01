#The form an Arabic noun takes after a number.
target_sources(nurvelo_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}
               / counted_noun.h ${CMAKE_CURRENT_LIST_DIR} / counted_noun.cpp)
