# The reciters' window and the download it runs in the background.
target_sources(nurvelo_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/reciter_downloads.h ${CMAKE_CURRENT_LIST_DIR}/reciter_downloads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reciters_dialog.h ${CMAKE_CURRENT_LIST_DIR}/reciters_dialog.cpp
)
