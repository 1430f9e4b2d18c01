#pragma once

#include "models/mushaf/mushaf_line.h"
#include "models/resource_layout.h"
#include "models/verse_span.h"

#include <QString>
#include <QVector>

#include <optional>
#include <utility>
#include <vector>

// The pages of the printed mushaf (the 1421 Madinah print) line for line, read once from the
// file the build generates (resources/mushaf.txt) and read-only after that, so any thread may ask
// it anything. No page of the print begins inside a verse, so every verse lies on one page.
class MushafPages
{
public:
    // The lines of one page, in order.
    struct Lines
    {
        const MushafLine *first = nullptr;
        const MushafLine *last = nullptr; // one past the end
        const MushafLine *begin() const { return first; }
        const MushafLine *end() const { return last; }
        int size() const { return int(last - first); }
        bool isEmpty() const { return first == last; }
    };
    // The two pages an open mushaf shows: the odd page on the right, the even page after it on
    // the left (so pages 1 and 2 open together); `left` is 0 when the right page is the last.
    struct Spread
    {
        int right = 0;
        int left = 0;
        bool operator==(const Spread &other) const
        {
            return right == other.right && left == other.left;
        }
    };

    // Reads a mushaf file; `name` is the file as the user knows it. Throws CorpusError naming
    // it (and the line, when the file is damaged).
    static MushafPages load(const QString &path, const QString &name);
    // The file of a layout (tests point at small fixture trees).
    static MushafPages load(const ResourceLayout &layout);
    // The pages of the running program, loaded on the first call (thread-safe); a call that
    // fails throws CorpusError, and the next call tries again.
    static const MushafPages &of_running_program();

    int page_count() const { return m_page_first.size() - 1; }
    int surah_count() const { return m_surah_first.size() - 1; }
    int verse_count() const { return int(m_verse_page.size()); }

    // The lines of a page, none for a page out of range (1 to page_count()).
    Lines lines(int page) const;
    // The first and the last verse on a page, nothing for a page out of range.
    std::optional<VerseSpan> verses(int page) const;
    // The words of a page's verse text in order, with their verses.
    QVector<MushafWord> words(int page) const;
    // The page a verse lies on, 0 for a verse that does not exist.
    int page_of(const VerseRef &verse) const;
    // The first and the last page of a surah's verses, nothing for a surah that does not exist.
    std::optional<std::pair<int, int>> surah_pages(int surah) const;
    // The spread a page opens in; nothing for a page out of range.
    std::optional<Spread> spread_of(int page) const;

private:
    MushafPages() = default;

    int index_of(const VerseRef &verse) const;

    std::vector<MushafLine> m_lines;
    QVector<int> m_page_first; // by page - 1: the index of its first line; one more, the count
    QVector<int> m_surah_first; // by surah - 1: the index of its first verse; one more
    std::vector<quint16> m_verse_page; // by verse index through the text
};
