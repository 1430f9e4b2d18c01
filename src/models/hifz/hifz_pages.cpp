#include "models/hifz/hifz_pages.h"

#include "models/divisions/divisions.h"
#include "models/mushaf/mushaf_pages.h"

namespace hifz_pages {

namespace {

QVector<int> span(int first, int last)
{
    QVector<int> pages;
    for (int page = first; page <= last; ++page)
        pages.append(page);
    return pages;
}

} // namespace

QVector<int> of_surah(const MushafPages &pages, int surah)
{
    const std::optional<std::pair<int, int>> range = pages.surah_pages(surah);
    return range ? span(range->first, range->second) : QVector<int>();
}

QVector<int> of_juz(const Divisions &divisions, int juz)
{
    const std::optional<VerseSpan> range = divisions.range(DivisionKind::Juz, juz);
    if (!range)
        return {};
    const std::optional<VerseDivisions> first = divisions.of(range->first.surah, range->first.ayah);
    const std::optional<VerseDivisions> last = divisions.of(range->last.surah, range->last.ayah);
    return first && last ? span(first->page, last->page) : QVector<int>();
}

QVector<int> juz_of_pages(const Divisions &divisions, const MushafPages &pages)
{
    QVector<int> juz(pages.page_count(), 0);
    for (int page = 1; page <= pages.page_count(); ++page) {
        if (const std::optional<VerseSpan> verses = pages.verses(page)) {
            if (const std::optional<VerseDivisions> where
                = divisions.of(verses->first.surah, verses->first.ayah))
                juz[page - 1] = where->juz;
        }
    }
    return juz;
}

QVector<int> surah_of_pages(const MushafPages &pages)
{
    QVector<int> surahs(pages.page_count(), 0);
    for (int page = 1; page <= pages.page_count(); ++page) {
        if (const std::optional<VerseSpan> verses = pages.verses(page))
            surahs[page - 1] = verses->first.surah;
    }
    return surahs;
}

} // namespace hifz_pages
