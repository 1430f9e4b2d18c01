#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class CliSession;
class Divisions;
class SearchEngine;

// nurvelo-cli stats: where a search's verses fall, what the query meant, and what to try when
// it finds nothing.
namespace cli_statistics {

// One JSON object
// {"query": …, "kind": …, "normalized": …, "verses": …, "occurrences": …, "surahs": …,
//  "meccan": {"verses": …, "occurrences": …}, "medinan": {…},
//  "per_surah": [{"surah": 2, "verses": …, "occurrences": …}, …],
//  "per_juz": [{"juz": 1, "occurrences": …}, …], "suggestions": [{"text": …, "verses": …}, …]},
// or the same as readable tables. The surah, when given, must exist.
QByteArray stats(const SearchEngine &engine, const Divisions &divisions, const QString &query,
                 std::optional<int> surah, bool json);

// stats QUERY [--surah N]: the same for the command line of `session`.
QByteArray stats(CliSession &session);

} // namespace cli_statistics
