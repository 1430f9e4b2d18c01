#pragma once

#include "models/search_engine.h"
#include "models/verse_result.h"

#include <QByteArray>

#include <functional>

struct SearchParams;

// How nurvelo-cli prints rows: plain lines for reading, or one JSON object for scripts.
namespace cli_output {

enum class Script { Uthmani, Simplified };

// One "surah:ayah text" line a row (markup removed), then the verse and occurrence counts.
QByteArray plain_rows(const VerseResults &rows, qint64 total, Script script);
// {"total": N, "rows": [{"surah": 2, "ayah": 255, "text_simplified": ..., ...}]}, UTF-8.
QByteArray json_rows(const VerseResults &rows, qint64 total);
QByteArray json_params(const SearchParams &params);

// The same two forms for a text search, written out in pieces of about 64 KB as its rows are
// built, so that a search matching thousands of verses never holds them all.
using Sink = std::function<void(const QByteArray &)>;
void plain_search(SearchEngine::PendingRows &rows, Script script, const Sink &sink);
void json_search(SearchEngine::PendingRows &rows, const Sink &sink);
QString strip_markup(const QString &text);

} // namespace cli_output
