# Bookmarks and pinned verses: opening 2,500 bookmarks, listing a pinned group, Ctrl+O in a
# long search.
nurvelo_add_benchmark(bench_bookmarks_pinned
  ${CMAKE_CURRENT_LIST_DIR}/bench_bookmarks_pinned.cpp ${CMAKE_CURRENT_LIST_DIR}/ui_common.h
  LIBS nurvelo_ui)
