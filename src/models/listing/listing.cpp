/*
 * Builds each kind of listing from the default one, overwriting the fields that kind uses, and
 * answers questions about a listing that may be absent. The free functions test the kind before
 * they read a field, because a field the kind does not use still holds an ordinary-looking default
 * such as Juz.
 */
#include "models/listing/listing.h"

Listing Listing::surah_listing(int surah)
{
    Listing listing;
    listing.m_kind = Kind::Surah;
    listing.m_surah = surah;
    return listing;
}

Listing Listing::search_listing(SearchMethod method, const QString &query)
{
    Listing listing;
    listing.m_kind = Kind::Search;
    // The default is surah 1, which surah() would otherwise report for a search.
    listing.m_surah = 0;
    listing.m_method = method;
    listing.m_query = query;
    return listing;
}

Listing Listing::division_listing(DivisionKind kind, int number, int first_surah)
{
    Listing listing;
    listing.m_kind = Kind::Division;
    listing.m_surah = first_surah;
    listing.m_division = kind;
    listing.m_number = number;
    return listing;
}

bool Listing::operator==(const Listing &other) const
{
    // Fields a kind does not use keep their defaults, so comparing them all cannot separate two
    // equal listings.
    return m_kind == other.m_kind && m_surah == other.m_surah && m_method == other.m_method
        && m_query == other.m_query && m_division == other.m_division && m_number == other.m_number;
}

std::optional<int> listed_surah(const std::optional<Listing> &listing)
{
    if (listing && listing->is_surah())
        return listing->surah();
    return std::nullopt;
}

std::optional<std::pair<DivisionKind, int>> listed_division(const std::optional<Listing> &listing)
{
    if (listing && listing->is_division())
        return std::pair{listing->division(), listing->number()};
    return std::nullopt;
}

bool lists_search_in(const std::optional<Listing> &listing, SearchMethod method)
{
    return listing && listing->is_search() && listing->method() == method;
}
