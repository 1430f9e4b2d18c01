target_sources(nurvelo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/search_request.h
  ${CMAKE_CURRENT_LIST_DIR}/search_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search_worker.h
  ${CMAKE_CURRENT_LIST_DIR}/search_worker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../models/quran_model.h
  ${CMAKE_CURRENT_LIST_DIR}/../models/quran_model.cpp)
