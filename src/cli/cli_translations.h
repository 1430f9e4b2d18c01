#pragma once

#include "cli/cli_output.h"
#include "models/translations/translation_info.h"
#include "models/verse_span.h"

#include <QByteArray>

#include <memory>
#include <optional>

class SearchEngine;
class Translation;
class TranslationLibrary;

// The translation side of nurvelo-cli: the catalogue listing, translations shown under the
// verses, and searches of a translation.
namespace cli_translations {

// One line a translation, its fields separated by tabs (code, name, translator, source,
// licence, direction), or a JSON array of objects with those members.
QByteArray list(const TranslationInfos &infos, bool json);

// The translation of a code; an unknown code is refused with the known ones listed.
std::shared_ptr<const Translation> require(const TranslationLibrary &library, const QString &code);

// Every row gets its verse's translation, unmarked.
void fill(VerseResults &rows, const Translation &translation);

// The rows of a search of the translation: both Arabic texts as they are, the translation with
// its matches marked as matches of the Arabic text are; within one surah or one range of verses
// (a division) when given.
cli_output::PendingSearch search(const SearchEngine &engine,
                                 std::shared_ptr<const Translation> translation,
                                 const QString &query, std::optional<int> surah, bool is_dark_theme,
                                 const std::optional<VerseSpan> &range = std::nullopt);

} // namespace cli_translations
