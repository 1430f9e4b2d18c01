# Recitation downloads: the reciters' table (built into the program from resources/recitation/),
# the rules of a download and the engine that fetches the files over Qt Network.
find_package(Qt5 5.15 REQUIRED COMPONENTS Network)

set(_reciters_tsv_file "${CMAKE_SOURCE_DIR}/resources/recitation/reciters.tsv")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_reciters_tsv_file}")
file(READ "${_reciters_tsv_file}" _reciters_tsv)
configure_file("${CMAKE_CURRENT_LIST_DIR}/reciters_table.cpp.in"
               "${CMAKE_CURRENT_BINARY_DIR}/reciters_table.cpp" @ONLY)

target_sources(nurvelo_core PRIVATE
  ${CMAKE_SOURCE_DIR}/src/models/recitation/reciters.h
  ${CMAKE_SOURCE_DIR}/src/models/recitation/reciters.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/reciters_table.cpp
  ${CMAKE_SOURCE_DIR}/src/models/recitation/download_rules.h
  ${CMAKE_SOURCE_DIR}/src/models/recitation/download_rules.cpp
  ${CMAKE_SOURCE_DIR}/src/models/recitation/reciter_folder.h
  ${CMAKE_SOURCE_DIR}/src/models/recitation/reciter_folder.cpp
  ${CMAKE_SOURCE_DIR}/src/models/recitation/download_texts.h
  ${CMAKE_SOURCE_DIR}/src/models/recitation/download_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recitation_download.h
  ${CMAKE_CURRENT_LIST_DIR}/recitation_download.cpp)
target_link_libraries(nurvelo_core PUBLIC Qt5::Network)
target_compile_definitions(nurvelo_core PRIVATE NURVELO_VERSION="${PROJECT_VERSION}")
