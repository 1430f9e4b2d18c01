#pragma once

#include "models/divisions/division_kind.h"

#include <optional>

// Where the reader asked to go: a verse, a whole surah, or a division by its number.
struct GoToTarget
{
    enum class Kind { Verse, Surah, Juz, Hizb, Quarter, Page, Manzil };
    Kind kind = Kind::Verse;
    int surah = 0; // Verse and Surah
    int ayah = 0; // Verse
    int number = 0; // the divisions; a quarter by its number through the text (1-240)

    bool operator==(const GoToTarget &other) const
    {
        return kind == other.kind && surah == other.surah && ayah == other.ayah
            && number == other.number;
    }

    static GoToTarget verse(int surah, int ayah) { return {Kind::Verse, surah, ayah, 0}; }
    static GoToTarget whole_surah(int surah) { return {Kind::Surah, surah, 0, 0}; }
    static GoToTarget division(DivisionKind kind, int number);

    // The division a target names, none for a verse or a surah.
    std::optional<DivisionKind> division_kind() const;
};

inline GoToTarget GoToTarget::division(DivisionKind kind, int number)
{
    switch (kind) {
    case DivisionKind::Juz:
        return {Kind::Juz, 0, 0, number};
    case DivisionKind::Hizb:
        return {Kind::Hizb, 0, 0, number};
    case DivisionKind::Quarter:
        return {Kind::Quarter, 0, 0, number};
    case DivisionKind::Page:
        return {Kind::Page, 0, 0, number};
    case DivisionKind::Manzil:
        return {Kind::Manzil, 0, 0, number};
    }
    return {};
}

inline std::optional<DivisionKind> GoToTarget::division_kind() const
{
    switch (kind) {
    case Kind::Juz:
        return DivisionKind::Juz;
    case Kind::Hizb:
        return DivisionKind::Hizb;
    case Kind::Quarter:
        return DivisionKind::Quarter;
    case Kind::Page:
        return DivisionKind::Page;
    case Kind::Manzil:
        return DivisionKind::Manzil;
    case Kind::Verse:
    case Kind::Surah:
        break;
    }
    return std::nullopt;
}
