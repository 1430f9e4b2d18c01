#pragma once

#include "models/database/hifz_record.h"

#include <QByteArray>
#include <QString>

// The memorization entries of a full archive: the pages added and their grades, as two JSON
// lists. Archives made before them lack both, and import as before.
namespace archive_hifz {

inline QString cards_entry()
{
    return QStringLiteral("hifz_cards.json");
}
inline QString grades_entry()
{
    return QStringLiteral("hifz_grades.json");
}

// [{"page": 582, "added": "2026-03-01T08:00:00"}, ...]
QByteArray cards(const HifzCardRecords &cards);
// [{"page": 582, "reviewed": "2026-03-01T08:00:00", "grade": 3,
//   "recorded": "2026-03-01T08:00:05.120"}, ...]
QByteArray grades(const HifzGradeRecords &grades);

struct Read
{
    HifzCardRecords cards;
    HifzGradeRecords grades;
    int skipped = 0; // elements that are no card or grade (wrong types, missing fields)
};
// An entry that is not a JSON list fails as a whole (TransferError naming it).
Read read(const QByteArray &cards_json, const QByteArray &grades_json);

} // namespace archive_hifz
