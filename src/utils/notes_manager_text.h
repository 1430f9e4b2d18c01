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

// The word "ملاحظة" as it follows a number of two or more: the dual for two, the plural for
// three to ten (and for 103 to 110 ...), the singular after eleven and after a hundred.
QString notes_noun(int count);
// The notes panel's line for a verse with `count` (two or more) notes: it shows the newest one,
// its save and its delete touch that one alone, and `key` lists them all.
QString several_notes_notice(int count, const QString &key);
// The notes manager's title while it lists the notes of one verse.
QString verse_title(const QString &chapter, int ayah);

} // namespace notes_manager_text
