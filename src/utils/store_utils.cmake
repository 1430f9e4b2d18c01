# The JSON writer and the CSV reader and writer used by the user data store and the transfers.
target_sources(nurvelo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/json_writer.h ${CMAKE_CURRENT_LIST_DIR}/json_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csv_error.h
  ${CMAKE_CURRENT_LIST_DIR}/csv_reader.h ${CMAKE_CURRENT_LIST_DIR}/csv_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csv_writer.h ${CMAKE_CURRENT_LIST_DIR}/csv_writer.cpp
)

pkg_check_modules(LIBCSV IMPORTED_TARGET QUIET libcsv)
if(LIBCSV_FOUND)
  target_link_libraries(nurvelo_core PUBLIC PkgConfig::LIBCSV)
else()
  find_path(LIBCSV_INCLUDE_DIR csv.h)
  find_library(LIBCSV_LIBRARY NAMES csv)
  if(NOT LIBCSV_INCLUDE_DIR OR NOT LIBCSV_LIBRARY)
    message(FATAL_ERROR "libcsv was not found (Debian package libcsv-dev)")
  endif()
  target_include_directories(nurvelo_core PRIVATE "${LIBCSV_INCLUDE_DIR}")
  target_link_libraries(nurvelo_core PUBLIC "${LIBCSV_LIBRARY}")
endif()
