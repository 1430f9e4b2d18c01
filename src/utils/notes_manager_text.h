#pragma once

#include <QString>

#include <optional>

// The notes manager's row and verse texts, apart from its window.
namespace notes_manager_text {

// "{surah_name} - الآية {ayah}"
QString row_text(const QString &chapter, int ayah);
// The verse beside a note: its text, a blank, and "({surah_name} {ayah})"; a verse the corpus
// does not hold shows only its reference.
QString verse_text(const std::optional<QString> &verse, const QString &chapter, int ayah);

} // namespace notes_manager_text
