# The logic behind the bookmarks and pinned-verses dialogs: the chunked bookmarks list, the
# pending changes of a pinned group and the text of a pinned verse's row.
target_sources(nurvelo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../models/bookmark_model.h
  ${CMAKE_CURRENT_LIST_DIR}/../models/bookmark_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../models/pending_pinned_changes.h
  ${CMAKE_CURRENT_LIST_DIR}/../models/pending_pinned_changes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../models/pinned_verse_text.h
  ${CMAKE_CURRENT_LIST_DIR}/../models/pinned_verse_text.cpp
)
