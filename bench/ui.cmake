# The window: start-up, search to model, responsiveness while rows are revealed, row painting.
nurvelo_add_benchmark(ui_probe ${CMAKE_CURRENT_LIST_DIR}/ui_probe.cpp ${CMAKE_CURRENT_LIST_DIR}/ui_common.h
  LIBS nurvelo_ui)
nurvelo_add_benchmark(bench_ui ${CMAKE_CURRENT_LIST_DIR}/bench_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/ui_common.h
  LIBS nurvelo_ui)
# The longest event-loop stall of the heavy commands: previews, print, export, import, theme, font.
nurvelo_add_benchmark(freeze_probe ${CMAKE_CURRENT_LIST_DIR}/freeze_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_common.h ${CMAKE_CURRENT_LIST_DIR}/sql_fill.h
  ${CMAKE_CURRENT_LIST_DIR}/notes_archive.h LIBS nurvelo_ui)
# The translation line: search with it shown, switching its language, showing and hiding it.
nurvelo_add_benchmark(translation_probe ${CMAKE_CURRENT_LIST_DIR}/translation_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_common.h LIBS nurvelo_ui)
