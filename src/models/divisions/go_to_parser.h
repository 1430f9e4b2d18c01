#pragma once

#include "models/divisions/go_to_target.h"

#include <QString>
#include <QStringList>

#include <optional>

class Divisions;

// What the reader types to go somewhere, read as a target. Accepted, in Arabic or English,
// with ASCII or Arabic-Indic digits:
//   "2:255", "2 255"                  a verse by numbers
//   "البقرة 255", "بقرة 255"          a verse by surah name (as the text names it, with or
//                                     without "ال"; hamza and taa marbuta forms are forgiven)
//   "2", "البقرة", "سورة 2"           a whole surah
//   "juz 30", "جزء 30", "ج 30"
//   "hizb 59", "حزب 59"
//   "quarter 3 of hizb 5", "ربع 3 من الحزب 5", "ربع 3 حزب 5", "حزب 5 ربع 3", "ربع 19"
//   "page 604", "صفحة 604", "ص 604"
//   "manzil 7", "منزل 7"
// "ص" alone (or "ص:5") is the surah of that name; followed by a blank and a number it is a page.
struct GoToParse
{
    std::optional<GoToTarget> target;
    QString error; // in Arabic, for the reader, when there is no target

    bool ok() const { return target.has_value(); }
};

namespace go_to {

// Reads `text` against the surah names of the text (index 0 is surah 1) and the divisions,
// which bound every number: a number out of range is refused with the valid range.
GoToParse parse(const QString &text, const QStringList &surah_names, const Divisions &divisions);

// The surah names that complete what the reader has typed so far, in surah order: those that
// begin with it, with or without "ال", after an optional "سورة"; all of them for nothing typed,
// none once a number is typed.
QStringList surah_completions(const QString &typed, const QStringList &surah_names);

} // namespace go_to
