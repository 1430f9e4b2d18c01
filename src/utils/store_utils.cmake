# The JSON writer and the CSV reader and writer used by the user data store and the transfers.
# The CSV reader is our own: libcsv cannot read text after a closing quote the lenient way.
target_sources(nurvelo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/json_writer.h ${CMAKE_CURRENT_LIST_DIR}/json_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csv_error.h
  ${CMAKE_CURRENT_LIST_DIR}/csv_reader.h ${CMAKE_CURRENT_LIST_DIR}/csv_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csv_writer.h ${CMAKE_CURRENT_LIST_DIR}/csv_writer.cpp
)

