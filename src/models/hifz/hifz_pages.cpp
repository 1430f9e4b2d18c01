/*
 * Turns verse positions into page lists by asking Divisions where verses lie. A surah or a juz
 * becomes a span of verses whose two ends give the first and last page, while the lists by page
 * start from the first verse of each page.
 */
#include "models/hifz/hifz_pages.h"

#include "models/divisions/divisions.h"

namespace hifz_pages {

namespace {

// Both end pages are included, so a page shared by two surahs is listed for both. An absent span,
// or an end that Divisions does not know, gives an empty list.
QVector<int> pages_of(const Divisions &divisions, const std::optional<VerseSpan> &range)
{
    if (!range)
        return {};
    const std::optional<VerseDivisions> first = divisions.of(range->first.surah, range->first.ayah);
    const std::optional<VerseDivisions> last = divisions.of(range->last.surah, range->last.ayah);
    QVector<int> pages;
    if (first && last) {
        for (int page = first->page; page <= last->page; ++page)
            pages.append(page);
    }
    return pages;
}

// By page - 1: the page's first verse.
QVector<VerseRef> first_verses(const Divisions &divisions)
{
    const int count = divisions.count(DivisionKind::Page);
    // Sized beforehand, so a page without a range keeps a default verse and the later pages keep
    // their index.
    QVector<VerseRef> verses(count);
    for (int page = 1; page <= count; ++page) {
        if (const std::optional<VerseSpan> range = divisions.range(DivisionKind::Page, page))
            verses[page - 1] = range->first;
    }
    return verses;
}

} // namespace

QVector<int> of_surah(const Divisions &divisions, int surah)
{
    const int verses = divisions.verse_count(surah);
    if (verses == 0)
        return {};
    return pages_of(divisions, VerseSpan{VerseRef{surah, 1}, VerseRef{surah, verses}});
}

QVector<int> of_juz(const Divisions &divisions, int juz)
{
    return pages_of(divisions, divisions.range(DivisionKind::Juz, juz));
}

QVector<int> juz_of_pages(const Divisions &divisions)
{
    QVector<int> juz;
    for (const VerseRef &verse : first_verses(divisions)) {
        const std::optional<VerseDivisions> where = divisions.of(verse.surah, verse.ayah);
        // The 0 holds the place of a page whose verse is not found; HifzBoard::counts_by_juz()
        // skips it.
        juz.append(where ? where->juz : 0);
    }
    return juz;
}

QVector<int> surah_of_pages(const Divisions &divisions)
{
    QVector<int> surahs;
    for (const VerseRef &verse : first_verses(divisions))
        surahs.append(verse.surah);
    return surahs;
}

} // namespace hifz_pages
