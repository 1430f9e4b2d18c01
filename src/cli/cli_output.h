#pragma once

#include "models/verse_result.h"

#include <QByteArray>

struct SearchParams;

// How nurvelo-cli prints rows: plain lines for reading, or one JSON object for scripts.
namespace cli_output {

enum class Script { Uthmani, Simplified };

// One "surah:ayah text" line a row (markup removed), then the verse and occurrence counts.
QByteArray plain_rows(const VerseResults &rows, qint64 total, Script script);
// {"total": N, "rows": [{"surah": 2, "ayah": 255, "text_simplified": ..., ...}]}, UTF-8.
QByteArray json_rows(const VerseResults &rows, qint64 total);
QByteArray json_params(const SearchParams &params);
QString strip_markup(const QString &text);

} // namespace cli_output
