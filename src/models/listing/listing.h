#pragma once

#include "models/divisions/division_kind.h"
#include "models/search_method.h"

#include <QMetaType>
#include <QString>

#include <optional>
#include <utility>

// What the results list shows: a surah, the rows of a search, or a traditional division. It is
// decided by its kind, never by a text shown for it.
class Listing
{
public:
    enum class Kind { Surah, Search, Division };

    // A default listing is surah 1 (it only exists so that the type can travel in a QVariant).
    Listing() = default;

    static Listing surah_listing(int surah);
    // The query is the one that was searched (as the search started), not what the field shows
    // when the rows arrive.
    static Listing search_listing(SearchMethod method, const QString &query);
    // first_surah: the surah the division begins in, which the surah keys and "!" start from.
    static Listing division_listing(DivisionKind kind, int number, int first_surah);

    Kind kind() const { return m_kind; }
    bool is_surah() const { return m_kind == Kind::Surah; }
    bool is_search() const { return m_kind == Kind::Search; }
    bool is_division() const { return m_kind == Kind::Division; }

    // The surah listed; for a division the surah it begins in; 0 for a search.
    int surah() const { return m_surah; }
    // A search's method; none for a surah or a division.
    std::optional<SearchMethod> method() const { return m_method; }
    // A search's query; empty for the others.
    const QString &query() const { return m_query; }
    // A division's kind and number (Juz and 0 for the others).
    DivisionKind division() const { return m_division; }
    int number() const { return m_number; }

    bool operator==(const Listing &other) const;
    bool operator!=(const Listing &other) const { return !(*this == other); }

private:
    Kind m_kind = Kind::Surah;
    int m_surah = 1;
    std::optional<SearchMethod> m_method;
    QString m_query;
    DivisionKind m_division = DivisionKind::Juz;
    int m_number = 0;
};
Q_DECLARE_METATYPE(Listing)
Q_DECLARE_METATYPE(std::optional<Listing>)

// The surah of a surah listing; none when nothing or something else is listed.
std::optional<int> listed_surah(const std::optional<Listing> &listing);
// The kind and number of a listed division; none when nothing or something else is listed.
std::optional<std::pair<DivisionKind, int>> listed_division(const std::optional<Listing> &listing);
// Whether the rows of a search in this method are listed.
bool lists_search_in(const std::optional<Listing> &listing, SearchMethod method);
