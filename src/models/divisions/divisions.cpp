/*
 * Loads a text file of surah and division starts, checks it, and expands it into one row per verse
 * plus the lists of starts. Questions about a verse are answered from its row, and questions about
 * a division from its list of starts. The file counts verses from 1, while everything kept in
 * memory is an index from 0; division numbers stay 1-based in both. Loading collects all lines
 * before checking the lists, because their bounds depend on the verse count. Choosing a print
 * replaces only the page data.
 */
#include "models/divisions/divisions.h"

#include "models/corpus_error.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <type_traits>

namespace {

// Also the name that error messages show; the layout overload of load puts "../" before it to find
// the file.
const QString kFile = QStringLiteral("resources/divisions.txt");
// Far more verses than any text has, and few enough that no sum of counts overflows.
constexpr int kMostVerses = 1 << 20;

// The numbers of a line after its key; false when one is not a whole number.
bool numbers_of(QStringView rest, QVector<int> &out)
{
    // load passes the same vector for line after line, so old numbers must go first.
    out.clear();
    // Repeated blanks are harmless, and a key with nothing after it gives an empty list and true,
    // so callers check the size themselves.
    for (const QStringView field : rest.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = field.toInt(&ok);
        if (!ok)
            return false;
        out.append(n);
    }
    return true;
}

// 1-based verse numbers in ascending order within the text, at most `most` of them; division
// starts besides begin with verse 1.
bool valid_verses(const QVector<int> &verses, int verse_count, int most, bool starts)
{
    if (verses.size() > most || (starts && (verses.isEmpty() || verses.first() != 1)))
        return false;
    // The comparison is strict, so a repeated verse is refused too and no division can end up
    // empty.
    for (int i = 0; i < verses.size(); ++i) {
        if (verses.at(i) < 1 || (i > 0 && verses.at(i) <= verses.at(i - 1)))
            return false;
    }
    // The list is ascending by now, so checking its last entry against the text's length covers
    // the others.
    return verses.isEmpty() || verses.last() <= verse_count;
}

} // namespace

Divisions Divisions::load(const QString &path, const QString &name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CorpusError(
            QStringLiteral("Cannot read the divisions %1: %2").arg(name, file.errorString()));
    const QString content = QString::fromUtf8(file.readAll());
    // Returns the exception instead of throwing it, so each throw stays visible where it happens.
    const auto damaged = [&name](int line) {
        return CorpusError(
            QStringLiteral("The divisions %1 are damaged at line %2").arg(name).arg(line));
    };

    // Lists wait here under their key until the verse count is known, so the order of lines with
    // different keys does not matter. A key that is not wanted below is read and then ignored.
    QHash<QString, QVector<int>> lists;
    // Keeps each list's line, so a list that fails the later check can still be reported by line.
    QHash<QString, int> list_lines;
    Divisions d;
    int verses = 0;
    // The 1-based verse the next surah line must name as its first: after a surah of 7 verses it
    // goes from 1 to 8, so gaps and overlaps are refused.
    int next_first = 1;
    int line_number = 0;
    QVector<int> numbers;
    for (const QStringView line : QStringView(content).split(QLatin1Char('\n'))) {
        // Counted before blank lines are skipped, so a reported number matches the file.
        ++line_number;
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
        const QString key = (blank < 0 ? trimmed : trimmed.left(blank)).toString();
        QStringView rest = blank < 0 ? QStringView() : trimmed.mid(blank + 1);
        if (key == QStringLiteral("surah")) {
            // FIRST COUNT ORDER RUKUS meccan|medinan, the surahs in order.
            const qsizetype last_blank = rest.lastIndexOf(QLatin1Char(' '));
            const QStringView place = last_blank < 0 ? QStringView() : rest.mid(last_blank + 1);
            const bool meccan = place == QLatin1String("meccan");
            // The order of the tests matters: a line without a place fails before left() could get
            // -1, and the size is checked before the entries are read. The count is compared with
            // a difference so that the sum cannot overflow. At most 255 surahs fit, since
            // m_surah_of holds quint8 numbers.
            if (!(meccan || place == QLatin1String("medinan"))
                || !numbers_of(rest.left(last_blank), numbers) || numbers.size() != 4
                || numbers.at(0) != next_first || numbers.at(1) < 1
                || numbers.at(1) > kMostVerses - next_first || numbers.at(2) < 1
                || numbers.at(3) < 0 || d.m_surahs.size() >= 255)
                throw damaged(line_number);
            d.m_surah_first.append(numbers.at(0) - 1);
            d.m_surahs.append({numbers.at(2), numbers.at(3), meccan});
            next_first += numbers.at(1);
            continue;
        }
        if (!numbers_of(rest, numbers) || lists.contains(key))
            throw damaged(line_number);
        if (key == QStringLiteral("verses")) {
            // This key never enters lists, so a second such line is caught by verses no longer
            // being 0.
            if (numbers.size() != 1 || numbers.first() < 1 || numbers.first() > kMostVerses
                || verses != 0)
                throw damaged(line_number);
            verses = numbers.first();
            continue;
        }
        lists.insert(key, numbers);
        list_lines.insert(key, line_number);
    }
    if (verses == 0)
        throw CorpusError(QStringLiteral("The divisions %1 lack the verse count").arg(name));
    // next_first is one past the last surah's end: surahs of 7 and 3 verses leave it at 11, which
    // fits a verse count of 10 only.
    if (d.m_surahs.isEmpty() || next_first - 1 != verses)
        throw CorpusError(
            QStringLiteral("The divisions %1 do not cover the %2 verses with their surahs")
                .arg(name)
                .arg(verses));

    // Each list by key, with how many entries its table can number.
    struct Wanted
    {
        const char *key;
        QVector<int> *starts;
        int most;
    };
    // The limits are the largest quint8 and quint16 values, matching the Row fields that store the
    // division numbers. Sajdahs are stored as a flag only.
    const Wanted wanted[] = {{"juz", &d.m_juz_starts, 255},
                             {"quarter", &d.m_quarter_starts, 255},
                             {"manzil", &d.m_manzil_starts, 255},
                             {"page", &d.m_page_starts_1421, 65535},
                             {"page1405", &d.m_page_starts_1405, 65535},
                             {"ruku", &d.m_ruku_starts, 65535},
                             {"sajdah", &d.m_sajdahs, 65535}};
    for (const Wanted &w : wanted) {
        const QString key = QString::fromLatin1(w.key);
        if (!lists.contains(key))
            throw CorpusError(QStringLiteral("The divisions %1 lack the %2 list").arg(name, key));
        QVector<int> list = lists.value(key);
        // Sajdahs are single verses, the others the first verses of their divisions.
        const bool starts = key != QStringLiteral("sajdah");
        // Quarters must come in complete fours, because the hizb starts are derived from them
        // next.
        if (!valid_verses(list, verses, w.most, starts)
            || (key == QStringLiteral("quarter") && list.size() % 4))
            throw damaged(list_lines.value(key));
        for (int &start : list)
            --start; // to indexes
        *w.starts = list;
    }
    // Every fourth quarter opens a hizb: entries 0, 4 and 8 begin hizbs 1, 2 and 3, in agreement
    // with hizb_of_quarter.
    for (int i = 0; i < d.m_quarter_starts.size(); i += 4)
        d.m_hizb_starts.append(d.m_quarter_starts.at(i));

    // The closing entry lets the last surah's length be found by the same subtraction as the
    // others. surah_count() relies on it and would be one short before this line.
    d.m_surah_first.append(verses);
    d.m_rows.resize(size_t(verses));
    d.m_surah_of.resize(size_t(verses));
    for (int s = 0; s + 1 < d.m_surah_first.size(); ++s)
        std::fill(d.m_surah_of.begin() + d.m_surah_first.at(s),
                  d.m_surah_of.begin() + d.m_surah_first.at(s + 1), quint8(s + 1));

    // Each table filled by walking its starts once.
    const auto fill = [&d](const QVector<int> &starts, auto field, Flag flag) {
        using Field = std::decay_t<decltype(d.m_rows.front().*field)>;
        // Each division runs up to the next start, the last one to the end of the table. With
        // starts 0 and 5 in 12 rows, rows 0-4 get 1 and rows 5-11 get 2. The first start is index
        // 0, so no row is left without a number.
        for (int k = 0; k < starts.size(); ++k) {
            const int end = k + 1 < starts.size() ? starts.at(k + 1) : int(d.m_rows.size());
            for (int i = starts.at(k); i < end; ++i)
                d.m_rows[size_t(i)].*field = Field(k + 1);
            // Flags are added with OR because one verse may begin several kinds of division.
            d.m_rows[size_t(starts.at(k))].flags |= flag;
        }
    };
    fill(d.m_juz_starts, &Row::juz, kJuzStart);
    fill(d.m_quarter_starts, &Row::quarter, kQuarterStart);
    fill(d.m_manzil_starts, &Row::manzil, kManzilStart);
    // Rukus are numbered in the rows, but their starts set no flag.
    fill(d.m_ruku_starts, &Row::ruku, Flag(0));
    // Only the flag is needed, since a row's hizb number is worked out from its quarter.
    for (const int start : qAsConst(d.m_hizb_starts))
        d.m_rows[size_t(start)].flags |= kHizbStart;
    for (const int verse : qAsConst(d.m_sajdahs))
        d.m_rows[size_t(verse)].flags |= kSajdah;
    // Needs the rows at their full size, so it follows the resize.
    d.use_pages(d.m_page_starts_1421);
    return d;
}

Divisions Divisions::in_print(MushafPrint print) const
{
    // The copy keeps the page lists of both prints, so another print can be chosen from the result
    // later.
    Divisions d = *this;
    d.use_pages(print == MushafPrint::Madinah1405 ? m_page_starts_1405 : m_page_starts_1421);
    return d;
}

void Divisions::use_pages(const QVector<int> &starts)
{
    m_page_starts = starts;
    // Clears the page starts of the print used before; otherwise begins() would report the starts
    // of both prints.
    for (Row &row : m_rows)
        row.flags &= quint8(~kPageStart);
    for (int k = 0; k < starts.size(); ++k) {
        const int end = k + 1 < starts.size() ? starts.at(k + 1) : int(m_rows.size());
        for (int i = starts.at(k); i < end; ++i)
            m_rows[size_t(i)].page = quint16(k + 1);
        m_rows[size_t(starts.at(k))].flags |= kPageStart;
    }
}

Divisions Divisions::load(const ResourceLayout &layout)
{
    return load(layout.resolve(QStringLiteral("../") + kFile), kFile);
}

const Divisions &Divisions::of_running_program()
{
    // A static whose initialisation throws is initialised again by the next call.
    static const Divisions divisions = load(ResourceLayout::of_running_program());
    return divisions;
}

int Divisions::verse_count(int surah) const
{
    if (surah < 1 || surah > surah_count())
        return 0;
    // Entry `surah` is the first index of the next surah: with entries 0, 7 and 293, surah 2 has
    // 293 - 7 = 286 verses.
    return m_surah_first.at(surah) - m_surah_first.at(surah - 1);
}

int Divisions::count(DivisionKind kind) const
{
    return starts(kind).size();
}

int Divisions::index_of(int surah, int ayah) const
{
    // An unknown surah has a verse count of 0, so this one test refuses it as well.
    if (ayah < 1 || ayah > verse_count(surah))
        return -1;
    // With surah 2 starting at index 7, verse 2:255 is 7 + 255 - 1 = 261.
    return m_surah_first.at(surah - 1) + ayah - 1;
}

// Reverses index_of: index 261 in a surah starting at 7 is verse 261 - 7 + 1 = 255. The index is
// not checked, so the caller must keep it in range.
VerseRef Divisions::verse_at(int index) const
{
    const int surah = m_surah_of[size_t(index)];
    return {surah, index - m_surah_first.at(surah - 1) + 1};
}

std::optional<VerseDivisions> Divisions::of(int surah, int ayah) const
{
    const int index = index_of(surah, ayah);
    if (index < 0)
        return std::nullopt;
    return at(index);
}

// The row holds the quarter through the whole text; it is split here into the hizb and the quarter
// within it. The index is not checked.
VerseDivisions Divisions::at(int index) const
{
    const Row &row = m_rows[size_t(index)];
    return {
        row.juz,  hizb_of_quarter(row.quarter), quarter_in_hizb(row.quarter), row.page, row.manzil,
        row.ruku, bool(row.flags & kSajdah)};
}

int Divisions::number(DivisionKind kind, int index) const
{
    const Row &row = m_rows[size_t(index)];
    switch (kind) {
    case DivisionKind::Juz:
        return row.juz;
    case DivisionKind::Hizb:
        return hizb_of_quarter(row.quarter);
    case DivisionKind::Quarter:
        // Not the quarter that at() reports: for the same verse this may give 19 where at() gives
        // 3.
        return row.quarter;
    case DivisionKind::Page:
        return row.page;
    case DivisionKind::Manzil:
        return row.manzil;
    }
    return 0;
}

bool Divisions::begins(DivisionKind kind, int index) const
{
    const quint8 flags = m_rows[size_t(index)].flags;
    switch (kind) {
    case DivisionKind::Juz:
        return flags & kJuzStart;
    case DivisionKind::Hizb:
        return flags & kHizbStart;
    case DivisionKind::Quarter:
        return flags & kQuarterStart;
    case DivisionKind::Page:
        return flags & kPageStart;
    case DivisionKind::Manzil:
        return flags & kManzilStart;
    }
    return false;
}

QVector<VerseRef> Divisions::sajdahs() const
{
    QVector<VerseRef> verses;
    for (const int index : m_sajdahs)
        verses.append(verse_at(index));
    return verses;
}

std::optional<std::pair<int, int>> Divisions::index_range(DivisionKind kind, int number) const
{
    const QVector<int> &list = starts(kind);
    if (number < 1 || number > list.size())
        return std::nullopt;
    // The lists of starts have no closing entry, unlike m_surah_first, so the last division ends
    // at the last verse. With starts 0 and 148, division 1 covers indexes 0 to 147.
    const int last = number < list.size() ? list.at(number) - 1 : verse_count() - 1;
    return std::pair(list.at(number - 1), last);
}

std::optional<VerseSpan> Divisions::range(DivisionKind kind, int number) const
{
    const auto indexes = index_range(kind, number);
    if (!indexes)
        return std::nullopt;
    return VerseSpan{verse_at(indexes->first), verse_at(indexes->second)};
}

// Returns a reference into this object, valid only while the object lives. For pages it is the
// list of the print in use.
const QVector<int> &Divisions::starts(DivisionKind kind) const
{
    switch (kind) {
    case DivisionKind::Juz:
        return m_juz_starts;
    case DivisionKind::Hizb:
        return m_hizb_starts;
    case DivisionKind::Quarter:
        return m_quarter_starts;
    case DivisionKind::Page:
        return m_page_starts;
    case DivisionKind::Manzil:
        return m_manzil_starts;
    }
    return m_juz_starts;
}
