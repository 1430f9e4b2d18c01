# Contrast between colours, and the colours of the themes chosen with it.
target_sources(nurvelo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/colour_contrast.h ${CMAKE_CURRENT_LIST_DIR}/colour_contrast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_colours.h ${CMAKE_CURRENT_LIST_DIR}/theme_colours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/strip_colours.h ${CMAKE_CURRENT_LIST_DIR}/strip_colours.cpp)
