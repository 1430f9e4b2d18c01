/*
 * Builds the Arabic labels and lines for divisions from numbers that Divisions supplies. Whole
 * patterns are translated first and the numbers put in afterwards, so a translation may move the
 * placeholders. mark_label picks the largest division that begins at a verse and words it through
 * title, which listing_status uses as well.
 */
#include "models/divisions/division_texts.h"

#include "models/divisions/divisions.h"
#include "models/statistics/statistics_table.h"

#include <QCoreApplication>

namespace division_texts {

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("Divisions", text);
}

// Plain ASCII digits whatever the locale; returning a string lets several values go into one arg
// call.
QString n(int number)
{
    return QString::number(number);
}

} // namespace

QString location_line(const VerseDivisions &where)
{
    return translated("الجزء %1 · الحزب %2 · الربع %3 · الصفحة %4")
        .arg(n(where.juz), n(where.hizb), n(where.quarter), n(where.page));
}

QString mark_label(const Divisions &divisions, int index)
{
    if (divisions.begins(DivisionKind::Juz, index))
        return title(DivisionKind::Juz, divisions.number(DivisionKind::Juz, index));
    // Must come before the quarter test: hizb starts are taken from the quarter starts, so a verse
    // that begins a hizb begins a quarter too.
    if (divisions.begins(DivisionKind::Hizb, index))
        return title(DivisionKind::Hizb, divisions.number(DivisionKind::Hizb, index));
    if (divisions.begins(DivisionKind::Quarter, index))
        return translated("ربع الحزب %1").arg(n(divisions.number(DivisionKind::Hizb, index)));
    return {};
}

QString division_sign()
{
    return QString(QChar(0x06DE));
}

QString sajdah_sign()
{
    return QString(QChar(0x06E9));
}

QString sajdah_tooltip()
{
    return translated("موضع سجدة");
}

QString title(DivisionKind kind, int number)
{
    switch (kind) {
    case DivisionKind::Juz:
        return translated("الجزء %1").arg(n(number));
    case DivisionKind::Hizb:
        return translated("الحزب %1").arg(n(number));
    // Quarter 240 gives (239 % 4) + 1 = 4 and 239 / 4 + 1 = 60, so it reads as quarter 4 of hizb
    // 60.
    case DivisionKind::Quarter:
        return translated("الربع %1 من الحزب %2")
            .arg(n(Divisions::quarter_in_hizb(number)), n(Divisions::hizb_of_quarter(number)));
    case DivisionKind::Page:
        return translated("الصفحة %1").arg(n(number));
    case DivisionKind::Manzil:
        return translated("المنزل %1").arg(n(number));
    }
    return {};
}

QString listing_status(DivisionKind kind, int number, int verses)
{
    // The counted noun agrees with its number, as in the statistics window.
    return translated("%1: %2").arg(title(kind, number), statistics_table::verses_phrase(verses));
}

} // namespace division_texts
