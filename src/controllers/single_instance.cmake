# One running window per data folder: the folder's lock, and a local socket through which a
# second start hands its request to the window that runs.
find_package(Qt5 5.15 REQUIRED COMPONENTS Network)
# The core library is defined one folder up, where its generated sources need the target too.
set_target_properties(Qt5::Network PROPERTIES IMPORTED_GLOBAL TRUE)
target_sources(nurvelo_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/single_instance.h
               ${CMAKE_CURRENT_LIST_DIR}/single_instance.cpp)
target_link_libraries(nurvelo_core PUBLIC Qt5::Network)
