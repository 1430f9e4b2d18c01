#pragma once

#include "cli/cli_output.h"

#include <QByteArray>

class CliSession;

// The text commands of nurvelo-cli: search, the verses of a surah and a verse's context, and
// the normalized form, parsed query and words of the text. Wrong usage throws UsageError.
namespace cli_search {

// search QUERY: the rows go to `out` in pieces as they are built.
void search(CliSession &session, const cli_output::Sink &out);
// surah N [FIRST [LAST]]
QByteArray surah(CliSession &session);
// context SURAH AYAH
QByteArray context(CliSession &session);
// normalize TEXT
QByteArray normalize(const CliSession &session);
// parse QUERY
QByteArray parse(const CliSession &session);
// words [--limit N]
QByteArray words(CliSession &session);

} // namespace cli_search
