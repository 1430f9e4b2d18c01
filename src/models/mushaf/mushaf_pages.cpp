/*
 * Parses a text file of mushaf lines into flat tables and answers page and verse lookups from
 * them. load checks each row against what came before it, so that lines, headers and verses follow
 * in order, and throws CorpusError when they do not. The first line of each page and the first
 * verse of each surah are kept as indices, with one closing entry after the last, so a range runs
 * from one entry to the next. The lookups depend on that closing entry.
 */
#include "models/mushaf/mushaf_pages.h"

#include "models/corpus_error.h"

#include <QFile>

namespace {

const QString kFile = QStringLiteral("resources/mushaf.txt");
// More pages than a print has, and few enough for the page table's numbers.
constexpr int kMostPages = 65535;

// "SURAH:AYAH", the verse that the words after it belong to.
bool verse_of(QStringView token, VerseRef &verse)
{
    const qsizetype colon = token.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    bool surah_ok = false;
    bool ayah_ok = false;
    // The output is overwritten even when a number fails to convert, so it may be used only after
    // a true result.
    verse = {token.left(colon).toInt(&surah_ok), token.mid(colon + 1).toInt(&ayah_ok)};
    return surah_ok && ayah_ok;
}

} // namespace

MushafPages MushafPages::load(const QString &path, const QString &name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CorpusError(
            QStringLiteral("Cannot read the mushaf lines %1: %2").arg(name, file.errorString()));
    const QString content = QString::fromUtf8(file.readAll());
    const auto damaged = [&name](int line) {
        return CorpusError(
            QStringLiteral("The mushaf lines %1 are damaged at line %2").arg(name).arg(line));
    };

    MushafPages m;
    int pages = 0;
    int lines = 0;
    int line_number = 0;
    int page = 0;
    int number = 0;
    int header = 0; // the surah of the last header
    VerseRef verse; // the verse of the last word
    int word_index = 0;
    for (const QStringView row : QStringView(content).split(QLatin1Char('\n'))) {
        ++line_number;
        if (row.trimmed().isEmpty())
            continue;
        const QList<QStringView> fields = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Only the first line of the file can declare the totals. If it is blank they stay 0, and
        // the next row with text is refused by the line count below.
        if (line_number == 1) {
            bool pages_ok = false;
            bool lines_ok = false;
            if (fields.size() == 3 && fields.at(0) == QLatin1String("mushaf")) {
                pages = fields.at(1).toInt(&pages_ok);
                lines = fields.at(2).toInt(&lines_ok);
            }
            // A page has at least one line, so fewer lines than pages cannot be right.
            if (!pages_ok || !lines_ok || pages < 1 || pages > kMostPages || lines < pages)
                throw damaged(line_number);
            m.m_lines.reserve(size_t(lines));
            continue;
        }
        if (fields.size() < 5 || int(m.m_lines.size()) >= lines)
            throw damaged(line_number);

        MushafLine line;
        line.page = fields.at(0).toInt();
        line.number = fields.at(1).toInt();
        const bool next_page = line.page == page + 1 && line.number == 1;
        if (!next_page && !(line.page == page && line.number == number + 1))
            throw damaged(line_number);
        // Taken before the line is appended, so the size is this line's own index.
        if (next_page)
            m.m_page_first.append(int(m.m_lines.size()));
        page = line.page;
        number = line.number;
        const QStringView kind = fields.at(2);
        const QStringView align = fields.at(3);
        if (align != QLatin1String("c") && align != QLatin1String("j"))
            throw damaged(line_number);
        line.centred = align == QLatin1String("c");

        int first_word = 4;
        if (kind == QLatin1String("h")) {
            line.kind = MushafLineKind::Header;
            line.surah = fields.at(4).toInt();
            // Headers count up from 1 without gaps, and at least one word must follow the surah
            // number.
            if (line.surah != header + 1 || fields.size() < 6)
                throw damaged(line_number);
            header = line.surah;
            first_word = 5;
        } else if (kind == QLatin1String("b")) {
            line.kind = MushafLineKind::Basmalah;
        } else if (kind == QLatin1String("t")) {
            line.kind = MushafLineKind::Text;
        } else {
            throw damaged(line_number);
        }

        // True at first so that a verse may open the line; false after a verse is named until a
        // word follows, which refuses two names in a row.
        bool words_since_verse = true;
        for (int f = first_word; f < fields.size(); ++f) {
            VerseRef named;
            if (!verse_of(fields.at(f), named)) {
                // The index runs on when a verse continues on another line: words 0 to 5 on one
                // line are followed by 6 on the next. The final false is ends_verse, settled once
                // all lines are read.
                line.words.append({fields.at(f).toString(),
                                   line.kind == MushafLineKind::Text ? verse : VerseRef{},
                                   line.kind == MushafLineKind::Text ? word_index++ : 0, false});
                words_since_verse = true;
                continue;
            }
            // A verse goes on from the line before it on the same page, or the next one begins:
            // the next ayah, or the first of the surah whose header came last.
            const bool goes_on = f == first_word && named == verse && verse.surah > 0 && !next_page;
            const bool next_ayah = named.surah == verse.surah && named.ayah == verse.ayah + 1;
            // Verse 2:1 can follow 1:7 only after the header of surah 2 has been read.
            const bool next_surah
                = named.surah == header && named.surah == verse.surah + 1 && named.ayah == 1;
            if (line.kind != MushafLineKind::Text || !words_since_verse
                || !(goes_on || next_ayah || next_surah))
                throw damaged(line_number);
            words_since_verse = false;
            // A resumed verse already has its entry in m_verse_page; a second one would shift the
            // index of the verses after it.
            if (goes_on)
                continue;
            if (next_surah)
                m.m_surah_first.append(int(m.m_verse_page.size()));
            verse = named;
            word_index = 0;
            m.m_verse_page.push_back(quint16(page));
        }
        // Text begins with its verse, and no verse is named without words.
        VerseRef first;
        // Also refuses a row that ends in a verse name. Since no line is stored without words,
        // later code may call first() and last() on them.
        if (line.words.isEmpty() || !words_since_verse
            || (line.kind == MushafLineKind::Text && !verse_of(fields.at(4), first)))
            throw damaged(line_number);
        m.m_lines.push_back(line);
    }
    // The last comparison catches a header at the end of the file whose surah never began.
    if (pages == 0 || int(m.m_lines.size()) != lines || m.m_page_first.size() != pages
        || header != verse.surah)
        throw CorpusError(QStringLiteral("The mushaf lines %1 are incomplete").arg(name));
    // Closing entries: two pages of 8 lines give 0, 8, 16, and surahs of 7 and 286 verses give 0,
    // 7, 293.
    m.m_page_first.append(lines);
    m.m_surah_first.append(int(m.m_verse_page.size()));

    // A word ends its verse where the next word of text belongs to another verse.
    MushafWord *previous = nullptr;
    // A separate pass, because the next word of text may lie on a later line, past a header or a
    // basmalah, and m_lines must not grow while `previous` points into it.
    for (MushafLine &line : m.m_lines) {
        if (line.kind != MushafLineKind::Text)
            continue;
        for (MushafWord &word : line.words) {
            if (previous && previous->verse != word.verse)
                previous->ends_verse = true;
            previous = &word;
        }
    }
    if (previous)
        previous->ends_verse = true;
    return m;
}

MushafPages MushafPages::load(const ResourceLayout &layout)
{
    return load(layout.resolve(QStringLiteral("../") + kFile), kFile);
}

const MushafPages &MushafPages::of_running_program()
{
    // A static whose initialisation throws is initialised again by the next call.
    static const MushafPages pages = load(ResourceLayout::of_running_program());
    return pages;
}

MushafPages::Lines MushafPages::lines(int page) const
{
    if (page < 1 || page > page_count())
        return {};
    const MushafLine *data = m_lines.data();
    return {data + m_page_first.at(page - 1), data + m_page_first.at(page)};
}

std::optional<VerseSpan> MushafPages::verses(int page) const
{
    std::optional<VerseSpan> span;
    for (const MushafLine &line : lines(page)) {
        if (line.kind != MushafLineKind::Text)
            continue;
        // The first text line sets both ends, and each later one moves only the last verse. A page
        // without text lines gives nothing.
        if (!span)
            span = VerseSpan{line.words.first().verse, line.words.first().verse};
        span->last = line.words.last().verse;
    }
    return span;
}

QVector<MushafWord> MushafPages::words(int page) const
{
    QVector<MushafWord> words;
    for (const MushafLine &line : lines(page)) {
        if (line.kind == MushafLineKind::Text)
            words += line.words;
    }
    return words;
}

int MushafPages::index_of(const VerseRef &verse) const
{
    if (verse.surah < 1 || verse.surah > surah_count() || verse.ayah < 1)
        return -1;
    // With surahs starting at 0 and 7, verse 2:3 has index 7 + 3 - 1 = 9.
    const int index = m_surah_first.at(verse.surah - 1) + verse.ayah - 1;
    // The next surah's start is the limit: 1:8 gives 7, which is not below 7, so it is no verse.
    return index < m_surah_first.at(verse.surah) ? index : -1;
}

int MushafPages::page_of(const VerseRef &verse) const
{
    const int index = index_of(verse);
    // Pages count from 1, which leaves 0 to mean an unknown verse.
    return index < 0 ? 0 : m_verse_page[size_t(index)];
}

std::optional<std::pair<int, int>> MushafPages::surah_pages(int surah) const
{
    if (surah < 1 || surah > surah_count())
        return std::nullopt;
    // The surah's last verse is the entry just before the next surah's start.
    return std::pair(int(m_verse_page[size_t(m_surah_first.at(surah - 1))]),
                     int(m_verse_page[size_t(m_surah_first.at(surah) - 1)]));
}

std::optional<MushafPages::Spread> MushafPages::spread_of(int page) const
{
    if (page < 1 || page > page_count())
        return std::nullopt;
    // The right page is the odd one: 5 and 6 both give 5 with 6. An odd last page has 0 for its
    // left side.
    const int right = page % 2 ? page : page - 1;
    return Spread{right, right + 1 <= page_count() ? right + 1 : 0};
}
