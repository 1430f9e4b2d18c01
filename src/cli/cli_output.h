#pragma once

#include "models/search_engine.h"
#include "models/verse_result.h"

#include <QByteArray>

#include <functional>

struct SearchParams;

// How nurvelo-cli prints rows: plain lines for reading, or one JSON object for scripts.
namespace cli_output {

enum class Script { Uthmani, Simplified };

// One "surah:ayah text" line a row (markup removed), then the verse and occurrence counts. With
// a translation shown, each verse line is followed by its translation, indented by two blanks.
QByteArray plain_rows(const VerseResults &rows, qint64 total, Script script,
                      bool with_translation = false);
// {"total": N, "rows": [{"surah": 2, "ayah": 255, "text_simplified": ..., ...}]}, UTF-8; with a
// translation shown every row ends with its "translation".
QByteArray json_rows(const VerseResults &rows, qint64 total, bool with_translation = false);
QByteArray json_params(const SearchParams &params);

// The rows of a search, built one at a time when asked for.
struct PendingSearch
{
    int size = 0;
    qint64 total = 0;
    std::function<VerseResult(int)> row;
};
PendingSearch pending(SearchEngine::PendingRows &rows);
// A row's marks as printed: in the colours of the light theme, or of the dark one (--dark).
VerseResult in_theme(VerseResult row, bool dark);

// The same two forms for a text search, written out in pieces of about 64 KB as its rows are
// built, so that a search matching thousands of verses never holds them all.
using Sink = std::function<void(const QByteArray &)>;
void plain_search(const PendingSearch &rows, Script script, bool with_translation,
                  const Sink &sink);
void json_search(const PendingSearch &rows, bool with_translation, const Sink &sink);
QString strip_markup(const QString &text);
// "1 verse", "2 verses": a count with its noun in the number it takes.
QString counted(qint64 count, const QString &one, const QString &many);

} // namespace cli_output
