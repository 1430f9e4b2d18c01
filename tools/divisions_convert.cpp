// Build-time tool: turns the tables of the traditional divisions in the pinned quran-meta package
// (juz, hizb quarters, manzils, pages, rukus, sajdahs and the surahs' revelation data) into the
// program's own line-based file.
//
//   divisions_convert QURAN_META_PACKAGE_DIR UTHMANI_TXT MUSHAF_TXT OUTPUT_FILE
//
// QURAN_META_PACKAGE_DIR is the unpacked tarball (holding package/src/lists/HafsLists.ts). The
// lists there are arrays of verse numbers counted through the whole text (1 is 1:1); they are
// read as the bracketed literals they are, nothing else of the file is interpreted. Every count
// and every boundary is checked against the verses of UTHMANI_TXT, and the first thing that does
// not fit stops the build with what it is.
//
// The package's pages are those of the 1405 Madinah print. The program numbers its pages as the
// 1421 print that its page view draws (MUSHAF_TXT, the file mushaf_convert writes), which begins
// 25 of its pages on another verse; the older numbers are kept as "page1405".
//
// The output, one list a line, numbers separated by blanks:
//   verses 6236
//   juz FIRST-VERSE...          (30)
//   quarter FIRST-VERSE...      (240, four to a hizb)
//   manzil FIRST-VERSE...       (7)
//   page FIRST-VERSE...         (604, the 1421 print's)
//   page1405 FIRST-VERSE...     (604, the 1405 print's)
//   ruku FIRST-VERSE...         (556)
//   sajdah VERSE...             (15)
//   surah FIRST COUNT ORDER RUKUS meccan|medinan   (one line a surah, 114)
#include "convert_common.h"
#include "models/mushaf/mushaf_pages.h"

#include <QFile>
#include <QRegularExpression>
#include <QVector>

#include <numeric>
#include <vector>

namespace {

const QString kLists = QStringLiteral("package/src/lists/HafsLists.ts");

// A value of an array literal: a number, a string, true/false, or an array of values.
struct Value
{
    enum class Kind { Number, String, Bool, Array } kind = Kind::Number;
    qint64 number = 0;
    QString text;
    bool flag = false;
    std::vector<Value> items;
};

// Reads the array literal that starts at `at` (a '['), skipping comments.
class LiteralReader
{
public:
    LiteralReader(const QString &source, const QString &list) : m_s(source), m_list(list) { }

    Value read_array(int &at)
    {
        Value array;
        array.kind = Value::Kind::Array;
        ++at; // '['
        for (;;) {
            skip_blank(at);
            if (at >= m_s.size())
                fail(QStringLiteral("%1: the list %2 does not end").arg(kLists, m_list));
            if (m_s.at(at) == QLatin1Char(']')) {
                ++at;
                return array;
            }
            array.items.push_back(read_value(at));
            skip_blank(at);
            if (at < m_s.size() && m_s.at(at) == QLatin1Char(','))
                ++at;
            else if (at < m_s.size() && m_s.at(at) != QLatin1Char(']'))
                fail(QStringLiteral("%1: the list %2 holds something that is not a number, a "
                                    "name or a list near \"%3\"")
                         .arg(kLists, m_list, m_s.mid(at, 20)));
        }
    }

private:
    Value read_value(int &at)
    {
        const QChar c = m_s.at(at);
        if (c == QLatin1Char('['))
            return read_array(at);
        Value value;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = m_s.indexOf(c, at + 1);
            if (end < 0)
                fail(QStringLiteral("%1: a name in the list %2 does not end").arg(kLists, m_list));
            value.kind = Value::Kind::String;
            value.text = m_s.mid(at + 1, end - at - 1);
            at = end + 1;
            return value;
        }
        const int start = at;
        if (c == QLatin1Char('-'))
            ++at;
        while (at < m_s.size() && (m_s.at(at).isLetterOrNumber() || m_s.at(at) == QLatin1Char('_')))
            ++at;
        const QString word = m_s.mid(start, at - start);
        bool ok = false;
        value.number = word.toLongLong(&ok);
        if (ok)
            return value;
        if (word == QStringLiteral("true") || word == QStringLiteral("false")) {
            value.kind = Value::Kind::Bool;
            value.flag = word == QStringLiteral("true");
            return value;
        }
        fail(QStringLiteral("%1: the list %2 holds \"%3\", which is not a number")
                 .arg(kLists, m_list, word.isEmpty() ? m_s.mid(start, 10) : word));
    }

    void skip_blank(int &at) const
    {
        while (at < m_s.size()) {
            if (m_s.at(at).isSpace()) {
                ++at;
            } else if (m_s.midRef(at, 2) == QLatin1String("//")) {
                const int end = m_s.indexOf(QLatin1Char('\n'), at);
                at = end < 0 ? int(m_s.size()) : end;
            } else if (m_s.midRef(at, 2) == QLatin1String("/*")) {
                const int end = m_s.indexOf(QStringLiteral("*/"), at + 2);
                at = end < 0 ? int(m_s.size()) : end + 2;
            } else {
                return;
            }
        }
    }

    const QString &m_s;
    const QString &m_list;
};

// The array literal assigned to `export const NAME`.
Value read_list(const QString &source, const QString &name)
{
    const QRegularExpression start(QStringLiteral("export\\s+const\\s+%1\\b").arg(name));
    const QRegularExpressionMatch match = start.match(source);
    if (!match.hasMatch())
        fail(QStringLiteral("%1 holds no list %2").arg(kLists, name));
    // The type may hold brackets of its own ("AyahId[]"): the literal follows the '='.
    const int equals = source.indexOf(QLatin1Char('='), match.capturedEnd());
    const int open = equals < 0 ? -1 : source.indexOf(QLatin1Char('['), equals);
    if (open < 0)
        fail(QStringLiteral("%1: the list %2 has no [ ... ] after its name").arg(kLists, name));
    int at = open;
    return LiteralReader(source, name).read_array(at);
}

// A list of verse numbers: a leading 0 and a closing verses + 1 are the package's sentinels.
QVector<int> verse_numbers(const Value &list, const QString &name, int verses, int count,
                           bool starts)
{
    QVector<int> numbers;
    for (const Value &item : list.items) {
        // An entry may be a tuple whose first member is the verse (sajdahs carry their kind).
        const Value &first
            = item.kind == Value::Kind::Array && !item.items.empty() ? item.items.front() : item;
        if (first.kind != Value::Kind::Number)
            fail(QStringLiteral("%1: the list %2 holds an entry that is not a verse number")
                     .arg(kLists, name));
        numbers.append(int(qBound<qint64>(-1, first.number, qint64(verses) + 2)));
    }
    if (!numbers.isEmpty() && numbers.first() == 0)
        numbers.removeFirst();
    if (!numbers.isEmpty() && numbers.last() == verses + 1)
        numbers.removeLast();
    if (numbers.size() != count)
        fail(QStringLiteral("%1: the list %2 holds %3 entries, expected %4")
                 .arg(kLists, name)
                 .arg(numbers.size())
                 .arg(count));
    for (int i = 0; i < numbers.size(); ++i) {
        if (numbers.at(i) < 1 || numbers.at(i) > verses)
            fail(QStringLiteral("%1: entry %2 of %3 is verse %4, outside 1-%5")
                     .arg(kLists)
                     .arg(i + 1)
                     .arg(name)
                     .arg(numbers.at(i))
                     .arg(verses));
        if (i > 0 && numbers.at(i) <= numbers.at(i - 1))
            fail(QStringLiteral("%1: the list %2 is not in ascending order at entry %3")
                     .arg(kLists, name)
                     .arg(i + 1));
    }
    if (starts && numbers.first() != 1)
        fail(QStringLiteral("%1: the first entry of %2 is verse %3, not 1")
                 .arg(kLists, name)
                 .arg(numbers.first()));
    return numbers;
}

struct Surah
{
    int first = 0;
    int count = 0;
    int order = 0;
    int rukus = 0;
    bool meccan = false;
};

// The verse counts of the surahs of the text, in surah order (surahs numbered 1, 2, 3...).
QVector<int> text_counts(const QString &uthmani)
{
    QVector<int> counts;
    for (const Ref &ref : read_order(uthmani)) {
        const bool next_surah = ref.surah == counts.size() + 1 && ref.ayah == 1;
        const bool next_ayah
            = !counts.isEmpty() && ref.surah == counts.size() && ref.ayah == counts.last() + 1;
        if (!(next_surah || next_ayah))
            fail(QStringLiteral("%1: not the next verse in order: %2").arg(uthmani, ref.text()));
        if (next_surah)
            counts.append(1);
        else
            ++counts.last();
    }
    return counts;
}

QVector<Surah> surahs(const Value &list, const QVector<int> &counts)
{
    const int verses = std::accumulate(counts.begin(), counts.end(), 0);
    QVector<Surah> surahs;
    for (const Value &item : list.items) {
        const auto &f = item.items;
        const bool tuple = item.kind == Value::Kind::Array && f.size() == 6
            && f[0].kind == Value::Kind::Number && f[1].kind == Value::Kind::Number
            && f[2].kind == Value::Kind::Number && f[3].kind == Value::Kind::Number
            && f[5].kind == Value::Kind::Bool;
        if (!tuple)
            fail(QStringLiteral("%1: an entry of SurahList is not [first verse, verse count, "
                                "revelation order, ruku count, name, meccan]")
                     .arg(kLists));
        // The package pads the list at both ends so that it can be indexed by surah number.
        if (f[0].number < 1 || f[0].number > verses)
            continue;
        surahs.append({int(f[0].number), int(qBound<qint64>(0, f[1].number, verses)),
                       int(qBound<qint64>(0, f[2].number, 1000)),
                       int(qBound<qint64>(0, f[3].number, verses)), f[5].flag});
    }
    if (surahs.size() != counts.size())
        fail(QStringLiteral("%1: SurahList holds %2 surahs, the text %3")
                 .arg(kLists)
                 .arg(surahs.size())
                 .arg(counts.size()));
    int next = 1;
    QVector<bool> orders(surahs.size() + 1, false);
    for (int i = 0; i < surahs.size(); ++i) {
        const Surah &s = surahs.at(i);
        if (s.count != counts.at(i))
            fail(QStringLiteral("%1: surah %2 has %3 verses in SurahList, %4 in the text")
                     .arg(kLists)
                     .arg(i + 1)
                     .arg(s.count)
                     .arg(counts.at(i)));
        if (s.first != next)
            fail(QStringLiteral("%1: surah %2 begins at verse %3 in SurahList, not at %4")
                     .arg(kLists)
                     .arg(i + 1)
                     .arg(s.first)
                     .arg(next));
        if (s.order < 1 || s.order > surahs.size() || orders.at(s.order))
            fail(QStringLiteral("%1: the revelation order %2 of surah %3 is out of range or "
                                "taken twice")
                     .arg(kLists)
                     .arg(s.order)
                     .arg(i + 1));
        orders[s.order] = true;
        next += s.count;
    }
    return surahs;
}

QString line(const QString &name, const QVector<int> &numbers)
{
    QString out = name;
    for (const int n : numbers)
        out += QLatin1Char(' ') + QString::number(n);
    return out;
}

// The first verse of each page of the mushaf's lines, as verse numbers through the text.
QVector<int> mushaf_pages(const QString &mushaf_file, const QVector<int> &counts)
{
    const MushafPages mushaf = MushafPages::load(mushaf_file, mushaf_file);
    if (mushaf.surah_count() != counts.size())
        fail(QStringLiteral("%1 holds %2 surahs, the text %3")
                 .arg(mushaf_file)
                 .arg(mushaf.surah_count())
                 .arg(counts.size()));
    QVector<int> firsts{1}; // by surah, the number of its first verse
    for (const int count : counts)
        firsts.append(firsts.last() + count);
    if (mushaf.verse_count() != firsts.last() - 1)
        fail(QStringLiteral("%1 holds %2 verses, the text %3")
                 .arg(mushaf_file)
                 .arg(mushaf.verse_count())
                 .arg(firsts.last() - 1));
    QVector<int> starts;
    for (int page = 1; page <= mushaf.page_count(); ++page) {
        const VerseRef first = mushaf.verses(page)->first;
        starts.append(firsts.at(first.surah - 1) + first.ayah - 1);
    }
    return starts;
}

void convert(const QString &package_dir, const QString &uthmani, const QString &mushaf_file,
             const QString &out_file)
{
    const QString source = QString::fromUtf8(read_file(package_dir + QLatin1Char('/') + kLists));

    const QVector<int> counts = text_counts(uthmani);
    const int verses = std::accumulate(counts.begin(), counts.end(), 0);
    const auto list = [&](const char *name, int count, bool starts) {
        return verse_numbers(read_list(source, QString::fromLatin1(name)),
                             QString::fromLatin1(name), verses, count, starts);
    };
    const QVector<int> juz = list("JuzList", 30, true);
    const QVector<int> quarters = list("HizbQuarterList", 240, true);
    const QVector<int> manzils = list("ManzilList", 7, true);
    const QVector<int> pages_1405 = list("PageList", 604, true);
    const QVector<int> pages = mushaf_pages(mushaf_file, counts);
    if (pages.size() != pages_1405.size())
        fail(QStringLiteral("%1 holds %2 pages, expected %3")
                 .arg(mushaf_file)
                 .arg(pages.size())
                 .arg(pages_1405.size()));
    const QVector<int> rukus = list("RukuList", 556, true);
    const QVector<int> sajdahs = list("SajdaList", 15, false);
    const QVector<Surah> surah_list
        = surahs(read_list(source, QStringLiteral("SurahList")), counts);

    // A juz is two hizbs, eight quarters: the marks of a juz and of its hizbs must agree.
    for (int j = 0; j < juz.size(); ++j) {
        if (juz.at(j) != quarters.at(8 * j))
            fail(QStringLiteral("%1: juz %2 begins at verse %3, but hizb %4 at verse %5")
                     .arg(kLists)
                     .arg(j + 1)
                     .arg(juz.at(j))
                     .arg(2 * j + 1)
                     .arg(quarters.at(8 * j)));
    }
    // Rukus are counted within surahs: each surah begins one and holds as many as it says.
    int ruku = 0;
    for (int s = 0; s < surah_list.size(); ++s) {
        const Surah &surah = surah_list.at(s);
        if (ruku >= rukus.size() || rukus.at(ruku) != surah.first)
            fail(QStringLiteral("%1: surah %2 does not begin a ruku").arg(kLists).arg(s + 1));
        int held = 0;
        for (; ruku < rukus.size() && rukus.at(ruku) < surah.first + surah.count; ++ruku)
            ++held;
        if (held != surah.rukus)
            fail(QStringLiteral("%1: surah %2 holds %3 rukus in RukuList, %4 in SurahList")
                     .arg(kLists)
                     .arg(s + 1)
                     .arg(held)
                     .arg(surah.rukus));
    }

    QStringList lines{QStringLiteral("verses ") + QString::number(verses),
                      line(QStringLiteral("juz"), juz),
                      line(QStringLiteral("quarter"), quarters),
                      line(QStringLiteral("manzil"), manzils),
                      line(QStringLiteral("page"), pages),
                      line(QStringLiteral("page1405"), pages_1405),
                      line(QStringLiteral("ruku"), rukus),
                      line(QStringLiteral("sajdah"), sajdahs)};
    for (const Surah &s : surah_list) {
        lines << line(QStringLiteral("surah"), {s.first, s.count, s.order, s.rukus})
                + (s.meccan ? QStringLiteral(" meccan") : QStringLiteral(" medinan"));
    }
    write_lines(out_file, lines);
}

} // namespace

int main(int argc, char *argv[])
{
    return run_conversion(
        argc, argv, "divisions_convert", "QURAN_META_DIR UTHMANI_TXT MUSHAF_TXT OUTPUT_FILE", 4,
        [](const QStringList &args) { convert(args.at(0), args.at(1), args.at(2), args.at(3)); });
}
