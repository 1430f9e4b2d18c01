# The recitation player: Qt Multimedia (GStreamer), no widgets.
find_package(Qt5 5.15 REQUIRED COMPONENTS Multimedia)
add_library(nurvelo_audio STATIC
  ${CMAKE_CURRENT_LIST_DIR}/audio_host.h
  ${CMAKE_CURRENT_LIST_DIR}/app_services.h
  ${CMAKE_CURRENT_LIST_DIR}/verse_surface.h
  ${CMAKE_CURRENT_LIST_DIR}/audio_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/audio_controller.cpp)
target_link_libraries(nurvelo_audio PUBLIC nurvelo_core Qt5::Multimedia)
