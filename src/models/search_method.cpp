/*
 * Holds the search methods in one ordered table and gives each a label for display and a key for
 * storage. Reading a key back walks the table and compares with the key function itself, so the
 * two directions cannot drift apart.
 */
#include "models/search_method.h"

#include <iterator>

namespace {

// A new method must be added here as well as to the switches, or search_method_from_key() will not
// find it.
constexpr SearchMethod kMethods[] = {SearchMethod::Text, SearchMethod::Surah,
                                     SearchMethod::SurahRange, SearchMethod::Translation};

} // namespace

const SearchMethod *search_methods_begin()
{
    return std::begin(kMethods);
}

const SearchMethod *search_methods_end()
{
    return std::end(kMethods);
}

QString search_method_label(SearchMethod method)
{
    switch (method) {
    case SearchMethod::Text:
        return QStringLiteral("Text");
    case SearchMethod::Surah:
        return QStringLiteral("Surah");
    case SearchMethod::SurahRange:
        return QStringLiteral("Surah FirstAyah LastAyah");
    case SearchMethod::Translation:
        return QStringLiteral("Translation");
    }
    // Reached only by a value outside the enum. Having no default case lets compilers warn when a
    // method is missing from the switch.
    return {};
}

QString search_method_key(SearchMethod method)
{
    switch (method) {
    case SearchMethod::Text:
        return QStringLiteral("text");
    case SearchMethod::Surah:
        return QStringLiteral("surah");
    case SearchMethod::SurahRange:
        return QStringLiteral("surah_range");
    case SearchMethod::Translation:
        return QStringLiteral("translation");
    }
    return {};
}

// The comparison is exact and case-sensitive: "text" gives SearchMethod::Text, while the label
// "Text" gives nothing.
std::optional<SearchMethod> search_method_from_key(const QString &key)
{
    for (const SearchMethod method : kMethods) {
        if (search_method_key(method) == key)
            return method;
    }
    return std::nullopt;
}

bool searches_words(SearchMethod method)
{
    return method == SearchMethod::Text || method == SearchMethod::Translation;
}
