#pragma once

#include "models/divisions/division_kind.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

class CliSession;
class Divisions;

// The divisions side of nurvelo-cli: which commands list a division, the checks of their
// numbers, and where a verse lies.
namespace cli_divisions {

// The division a command lists: "juz", "hizb", "page", "manzil"; none for any other command.
std::optional<DivisionKind> listed_kind(const QString &command);
// The division a search option limits to: "--juz", "--page".
std::optional<DivisionKind> search_kind(const QString &option);
// The name of a kind in the command line's messages and options ("juz", "page"...).
QString name(DivisionKind kind);

// Whether a division of that number exists; the refusal names the valid range ("the juz must be
// between 1 and 30").
std::pair<bool, QString> validate(const Divisions &divisions, DivisionKind kind, int number);
// The same for a verse ("Invalid surah number. Must be between 1-114",
// "Invalid ayah for surah 1. Must be 1-7").
std::pair<bool, QString> validate(const Divisions &divisions, int surah, int ayah);

// Where a verse lies: one "name: value" line a field, or one JSON object
// {"surah": 2, "ayah": 255, "juz": 3, "hizb": 5, "quarter": 1, "page": 42, "manzil": 1,
//  "ruku": 35, "sajdah": false, "revelation": "medinan", "revelation_order": 87}.
// The verse must exist (see validate).
QByteArray where(const Divisions &divisions, int surah, int ayah, bool json);

// juz, hizb, page, manzil N: the verses of a division, across surah boundaries.
QByteArray list(CliSession &session, DivisionKind kind);
// where SURAH AYAH
QByteArray where(CliSession &session);

} // namespace cli_divisions
