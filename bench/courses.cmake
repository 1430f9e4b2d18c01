# The course dialogs at the size a long-time user reaches: 1,000 courses, one of 300 entries.
nurvelo_add_benchmark(bench_courses ${CMAKE_CURRENT_LIST_DIR}/bench_courses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_common.h LIBS nurvelo_ui)
target_compile_definitions(bench_courses PRIVATE NURVELO_TREE_ROOT="${NURVELO_TREE_ROOT}")
