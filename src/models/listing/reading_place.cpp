/*
 * Turns a listed division into a short text and back. Both directions go through one table of
 * names, so a text that division_text writes for a number from 1 up is read back by division_of as
 * the same pair.
 */
#include "models/listing/reading_place.h"

#include <QStringList>

#include <array>

namespace reading_place {

namespace {

struct KindName
{
    DivisionKind kind;
    const char *name;
};

constexpr std::array<KindName, 5> kNames{{{DivisionKind::Juz, "juz"},
                                          {DivisionKind::Hizb, "hizb"},
                                          {DivisionKind::Quarter, "quarter"},
                                          {DivisionKind::Page, "page"},
                                          {DivisionKind::Manzil, "manzil"}}};

} // namespace

QString division_text(const std::optional<std::pair<DivisionKind, int>> &division)
{
    if (!division)
        return {};
    for (const KindName &entry : kNames) {
        if (entry.kind == division->first)
            return QLatin1String(entry.name) % QLatin1Char(' ') % QString::number(division->second);
    }
    return {};
}

std::optional<std::pair<DivisionKind, int>> division_of(const QString &text)
{
    // Empty parts are kept, so a doubled blank is refused: "juz  30" splits into three parts, the
    // middle one empty.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 2)
        return std::nullopt;
    bool ok = false;
    const int number = parts.at(1).toInt(&ok);
    // The number must be whole and at least 1: "juz x" and "juz 0" both name nothing.
    if (!ok || number < 1)
        return std::nullopt;
    for (const KindName &entry : kNames) {
        if (parts.at(0) == QLatin1String(entry.name))
            return std::pair{entry.kind, number};
    }
    return std::nullopt;
}

} // namespace reading_place
