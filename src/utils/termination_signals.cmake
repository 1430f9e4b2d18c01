# SIGTERM and SIGHUP turned into a signal of the event loop.
target_sources(nurvelo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/termination_signals.h
  ${CMAKE_CURRENT_LIST_DIR}/termination_signals.cpp)
