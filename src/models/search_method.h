#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// How the toolbar searches. The combos carry the method as item data, so that what decides a
// search never depends on the label shown (which a translation of the interface would change).
enum class SearchMethod { Text, Surah, SurahRange, Translation };
Q_DECLARE_METATYPE(SearchMethod)

// Every method, in the order of the combo.
const SearchMethod *search_methods_begin();
const SearchMethod *search_methods_end();
// The label the method combo shows (untranslated source text).
QString search_method_label(SearchMethod method);
// A stable name for stores and logs ("text", "surah", "surah_range", "translation").
QString search_method_key(SearchMethod method);
std::optional<SearchMethod> search_method_from_key(const QString &key);
// The methods that search a query in words (the Arabic text or a translation) rather than
// list verses by their numbers.
bool searches_words(SearchMethod method);
