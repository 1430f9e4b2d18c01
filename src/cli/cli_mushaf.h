#pragma once

#include "models/divisions/mushaf_print.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

class CliSession;
class MushafPages;

// The mushaf side of nurvelo-cli: the print whose page numbers a command uses, and a page's
// lines as the mushaf has them.
namespace cli_mushaf {

// The print --edition names: "1421" (the default, the print of the lines) or "1405"; none for
// anything else.
std::optional<MushafPrint> print(const QString &edition);

// Whether the page exists; the refusal names the valid range, as the divisions' do.
std::pair<bool, QString> validate(const MushafPages &pages, int page);

// A page's lines: one "LINE<TAB>KIND<TAB>TEXT" line each (KIND header, basmalah or text, the
// text as printed), or one JSON object
// {"page": 604, "lines": [{"line": 1, "kind": "header", "centred": true, "text": ...,
//   "surah": 112, "verses": []}, {"line": 3, "kind": "text", ..., "verses": [{"surah": 112,
//   "ayah": 1}, ...]}, ...]} where "surah" is the surah a header begins (0 on other lines) and
// "verses" the verses whose words the line holds. The page must exist (see validate).
QByteArray lines(const MushafPages &pages, int page, bool json);

// page N --lines: a page's lines, which are the 1421 print's.
QByteArray lines(CliSession &session);

} // namespace cli_mushaf
