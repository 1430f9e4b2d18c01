target_sources(nurvelo_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/backup_worker.h
                                    ${CMAKE_CURRENT_LIST_DIR}/backup_worker.cpp)
