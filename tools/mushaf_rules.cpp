/*
 * Turns the raw lines of the print into the lines of the output file in one pass of steps, run by
 * convert. place_lines numbers the lines by page and ties each word to a verse of the text; the
 * resulting vector is then read by two checks, completed by mark_centred and written out by
 * file_lines. The checks count on what place_lines guarantees: verses in the text's order, each
 * closed by its own number. Whatever does not fit goes to fail, which throws, so no partial result
 * is returned.
 */
#include "mushaf_rules.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace mushaf_rules {

namespace {

// Joins a verse's last word to its number, so splitting a line at plain blanks keeps the two as
// one token.
const QChar kNoBreak(0x00A0);
const QChar kTatweel(0x0640);
// Left out of the comparison only where it stands as a word of its own; place_lines still counts
// it as a word of the verse it precedes.
const QString kQuarterMark = QStringLiteral("\u06DE");
const QString kHeaderStart = QStringLiteral("سُورَةُ ");
// The basmalah's letters without its vowel signs; the print writes its first letter with a
// shadda in some surahs.
const QString kBasmalahLetters = QStringLiteral("بسمٱللهٱلرحمنٱلرحيم");
// A surah's closing line this much shorter than a full line (counted in letters) stands centred:
// the print spreads a nearly full line over the width, but centres a short one.
constexpr double kShortLine = 0.75;

QString where(int page, int line)
{
    return QStringLiteral("page %1, line %2").arg(page).arg(line);
}

QString where(const Line &line)
{
    return where(line.page, line.number);
}

// The letters of a text: no vowel signs or other marks, no blanks.
QString letters(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // Digits and tatweel are neither marks nor blanks, so they stay: a verse number adds to
        // the line lengths that mark_centred compares.
        if (!c.isMark() && !c.isSpace() && c != kNoBreak)
            out.append(c);
    }
    return out;
}

// The verse number of a word that ends a verse ("word" NBSP "٢٥"), -1 for any other word.
int verse_number(const QString &word, QString &rest)
{
    const int blank = word.lastIndexOf(kNoBreak);
    if (blank < 0 || blank + 1 == word.size())
        return -1;
    int number = 0;
    for (const QChar c : word.midRef(blank + 1)) {
        if (c.unicode() < 0x0660 || c.unicode() > 0x0669)
            return -1;
        // "٢٥" gives 2, then 2 * 10 + 5 = 25. The cap keeps a long run of digits from overflowing
        // the int.
        number = qMin(number * 10 + (c.unicode() - 0x0660), 100000);
    }
    // Set only on success: after a result of -1 the caller's `rest` is unchanged. It is empty when
    // the word begins with its only no-break space.
    rest = word.left(blank);
    return number;
}

// The words of a text as the reference text counts them: no tatweel, no quarter mark, split
// at blanks and no-break spaces.
QStringList plain_words(const QString &text)
{
    QString flat = text;
    flat.remove(kTatweel);
    flat.replace(kNoBreak, QLatin1Char(' '));
    QStringList words = flat.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    words.removeAll(kQuarterMark);
    return words;
}

} // namespace

int lines_on_page(int page)
{
    return page <= 2 ? 8 : 15;
}

int line_count()
{
    // Pages 1 and 3 stand for the two page sizes. With 604 pages this gives 2 * 8 + 602 * 15 =
    // 9046.
    return 2 * lines_on_page(1) + (kPages - 2) * lines_on_page(3);
}

QStringList read_strings(const QByteArray &json, const QString &name)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        fail(QStringLiteral("%1 is not a JSON array: %2").arg(name, error.errorString()));
    QStringList strings;
    const QJsonArray array = doc.array();
    for (int i = 0; i < array.size(); ++i) {
        if (!array.at(i).isString())
            fail(QStringLiteral("%1: entry %2 is not a string").arg(name).arg(i + 1));
        strings << array.at(i).toString();
    }
    return strings;
}

// Walks the lines once with a cursor into `order`. The cursor moves on only at a word that carries
// the expected verse number, so a missing, repeated or misnumbered verse stops the run at the line
// where it shows.
QVector<Line> place_lines(const QStringList &raw, const QVector<Ref> &order)
{
    // The raw lines carry no page numbers; pages are found by counting alone, so the total has to
    // be right before any line is placed.
    if (raw.size() != line_count())
        fail(QStringLiteral("the mushaf has %1 lines, expected %2: %3 on each of pages 1 and 2, "
                            "%4 on each of the other %5 pages")
                 .arg(raw.size())
                 .arg(line_count())
                 .arg(lines_on_page(1))
                 .arg(lines_on_page(3))
                 .arg(kPages - 2));
    QVector<Line> lines;
    lines.reserve(raw.size());
    int next = 0; // the verse of `order` that the next word belongs to
    int surah = 0; // the surah of the last header
    int pending = 0; // words of verse `next` seen so far
    int page = 1;
    int number = 0;
    for (const QString &text : raw) {
        if (++number > lines_on_page(page)) {
            ++page;
            number = 1;
        }
        Line line;
        line.page = page;
        line.number = number;
        const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (tokens.isEmpty())
            fail(where(line) + QStringLiteral(": an empty line"));

        if (text.startsWith(kHeaderStart)) {
            if (next >= order.size())
                fail(where(line) + QStringLiteral(": a surah header after the last verse"));
            // `next` must be the first verse of a surah with none of its words seen yet, which
            // means the surah before has been closed by its last verse number.
            if (order.at(next).ayah != 1 || pending > 0)
                fail(where(line)
                     + QStringLiteral(": a surah header in the middle of surah %1, at %2")
                           .arg(order.at(next).surah)
                           .arg(order.at(next).text()));
            line.kind = Kind::Header;
            // The number comes from the text's order; the name written in the header is not
            // compared with it.
            surah = line.surah = order.at(next).surah;
            for (const QString &token : tokens)
                line.words.append({token, {}, false});
            lines.append(line);
            continue;
        }
        // Looked for only right below a header. A line with the same words and a verse number is
        // not taken for it, as letters() keeps the digits; it goes on as verse text.
        const bool after_header = !lines.isEmpty() && lines.last().kind == Kind::Header;
        if (after_header && letters(text) == kBasmalahLetters) {
            line.kind = Kind::Basmalah;
            for (const QString &token : tokens)
                line.words.append({token, {}, false});
            lines.append(line);
            continue;
        }

        for (const QString &token : tokens) {
            if (next >= order.size())
                fail(where(line) + QStringLiteral(": words after the last verse of the text"));
            const Ref verse = order.at(next);
            // `surah` starts at 0 and is set only by a header, so the first surah needs one as
            // well.
            if (verse.surah != surah)
                fail(where(line)
                     + QStringLiteral(": surah %1 begins without its header").arg(verse.surah));
            QString rest;
            const int n = verse_number(token, rest);
            if (n < 0) {
                line.words.append({token, verse, false});
                ++pending;
                continue;
            }
            if (n != verse.ayah)
                fail(where(line)
                     + QStringLiteral(": verse number %1 where %2 ends").arg(n).arg(verse.text()));
            if (rest.isEmpty())
                fail(where(line)
                     + QStringLiteral(": the verse number of %1 stands without a word")
                           .arg(verse.text()));
            // The token keeps its number, for file_lines writes it as it stands; check_words takes
            // it off for the comparison.
            line.words.append({token, verse, true});
            ++next;
            pending = 0;
        }
        lines.append(line);
    }
    if (next < order.size())
        fail(QStringLiteral("the mushaf ends with %1 verses of the text's %2, before %3")
                 .arg(next)
                 .arg(order.size())
                 .arg(order.at(next).text()));
    const int headers = int(std::count_if(lines.begin(), lines.end(),
                                          [](const Line &l) { return l.kind == Kind::Header; }));
    const int surahs = order.isEmpty() ? 0 : order.last().surah;
    // Two headers in a row for the same surah pass the test in the loop, since neither `next` nor
    // `pending` has moved between them; the count finds them.
    if (headers != surahs)
        fail(QStringLiteral("the mushaf has %1 surah headers, the text %2 surahs")
                 .arg(headers)
                 .arg(surahs));
    return lines;
}

void check_pages_begin_with_verses(const QVector<Line> &lines)
{
    // The last word of a page before the next page's first word.
    const Word *last = nullptr;
    int page = 0;
    for (const Line &line : lines) {
        if (line.page != page) {
            if (last && !last->ends_verse)
                fail(QStringLiteral("page %1 begins inside %2")
                         .arg(line.page)
                         .arg(last->verse.text()));
            page = line.page;
        }
        // Words of headers and basmalahs never end a verse; counting them would report a page
        // break after them as one inside a verse.
        if (line.kind == Kind::Text && !line.words.isEmpty())
            last = &line.words.last();
    }
}

void check_words(const QVector<Line> &lines, const QVector<Ref> &order,
                 const QStringList &reference, const QVector<KnownDifference> &known)
{
    if (reference.size() != order.size())
        fail(QStringLiteral("the reference text has %1 verses, the text %2")
                 .arg(reference.size())
                 .arg(order.size()));
    QVector<QStringList> mushaf(order.size());
    // Advances at each change of verse. The default 0:0 differs from a real verse, so the first
    // word brings it to 0; from there it matches the positions in `order`, as place_lines leaves
    // no verse without a word.
    int index = -1;
    Ref verse;
    for (const Line &line : lines) {
        for (const Word &word : line.words) {
            if (line.kind != Kind::Text)
                continue;
            if (!(word.verse == verse)) {
                verse = word.verse;
                ++index;
            }
            QString text = word.text;
            QString rest;
            if (word.ends_verse && verse_number(text, rest) >= 0)
                text = rest;
            // One token may add no word (a lone quarter mark) or several (blanks inside it).
            mushaf[index] << plain_words(text);
        }
    }
    QVector<bool> used(known.size(), false);
    for (int i = 0; i < order.size(); ++i) {
        const QStringList &ours = mushaf.at(i);
        const QStringList theirs = plain_words(reference.at(i));
        // Equal counts come first, so that the loop below can index both lists with the same `w`.
        if (ours.size() != theirs.size())
            fail(QStringLiteral("%1 has %2 words in the mushaf, %3 in the reference text")
                     .arg(order.at(i).text())
                     .arg(ours.size())
                     .arg(theirs.size()));
        for (int w = 0; w < ours.size(); ++w) {
            if (ours.at(w) == theirs.at(w))
                continue;
            // Verse and both spellings must match, so an entry excuses no other difference in the
            // same verse.
            const auto difference = std::find_if(known.begin(), known.end(), [&](const auto &k) {
                return k.verse == order.at(i) && k.mushaf == ours.at(w) && k.text == theirs.at(w);
            });
            if (difference == known.end())
                fail(QStringLiteral("%1, word %2: the mushaf has \"%3\", the reference text \"%4\"")
                         .arg(order.at(i).text())
                         .arg(w + 1)
                         .arg(ours.at(w), theirs.at(w)));
            used[int(difference - known.begin())] = true;
        }
    }
    for (int k = 0; k < known.size(); ++k) {
        if (!used.at(k))
            fail(QStringLiteral("the known difference at %1 (\"%2\" for \"%3\") no longer occurs; "
                                "remove it from the table")
                     .arg(known.at(k).verse.text(), known.at(k).mushaf, known.at(k).text));
    }
}

const QVector<KnownDifference> &known_differences()
{
    // 2:72, "fa-iddara'tum": the mushaf writes its hamza as a sign above the dagger alif
    // (U+0654), the text as a letter on the line with a sukun (U+0621 U+06E1).
    static const QVector<KnownDifference> known = {
        {{2, 72},
         QStringLiteral("\u0641\u064E\u0671\u062F\u0651\u064E\u0670\u0631\u064E\u0670\u0654"
                        "\u062A\u064F\u0645\u06E1"),
         QStringLiteral("\u0641\u064E\u0671\u062F\u0651\u064E\u0670\u0631\u064E\u0670\u0621"
                        "\u06E1\u062A\u064F\u0645\u06E1")},
    };
    return known;
}

void mark_centred(QVector<Line> &lines)
{
    const auto letter_count = [](const Line &line) {
        int n = 0;
        for (const Word &word : line.words)
            n += letters(word.text).size();
        return n;
    };
    // The last text line before a header, or the last line of all.
    const auto closes_surah = [&lines](int i) {
        return lines.at(i).kind == Kind::Text
            && (i + 1 == lines.size() || lines.at(i + 1).kind == Kind::Header);
    };
    // A full line's letters: the median of the text lines past the first two pages that do not
    // close a surah.
    QVector<int> full;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).page > 2 && lines.at(i).kind == Kind::Text && !closes_surah(i))
            full.append(letter_count(lines.at(i)));
    }
    std::sort(full.begin(), full.end());
    // With an even number of lines this is the upper of the middle two: index 2 of 4.
    const int median = full.isEmpty() ? 0 : full.at(full.size() / 2);
    for (int i = 0; i < lines.size(); ++i) {
        Line &line = lines[i];
        // With a median of 40 the limit is 30: a closing line of 29 letters is centred, one of 30
        // is not. If there are no full lines the median is 0 and no closing line past page 2
        // counts as short.
        line.centred = line.page <= 2 || line.kind != Kind::Text
            || (closes_surah(i) && letter_count(line) < kShortLine * median);
    }
}

QStringList file_lines(const QVector<Line> &lines)
{
    int pages = 0;
    QStringList out;
    out.reserve(lines.size() + 1);
    // Holds the place of the first line, whose page count is known only after the loop.
    out << QString();
    for (const Line &line : lines) {
        pages = qMax(pages, line.page);
        QString text = QString::number(line.page) + QLatin1Char(' ') + QString::number(line.number)
            + (line.kind == Kind::Header         ? QStringLiteral(" h ")
                   : line.kind == Kind::Basmalah ? QStringLiteral(" b ")
                                                 : QStringLiteral(" t "))
            + (line.centred ? QLatin1Char('c') : QLatin1Char('j'));
        if (line.kind == Kind::Header)
            text += QLatin1Char(' ') + QString::number(line.surah);
        // Starts afresh on each line, so a verse that runs over from the line above has its
        // reference written again and every text line names the verse of its first word.
        Ref verse;
        for (const Word &word : line.words) {
            if (line.kind == Kind::Text && !(word.verse == verse)) {
                verse = word.verse;
                text += QLatin1Char(' ') + verse.text();
            }
            text += QLatin1Char(' ') + word.text;
        }
        out << text;
    }
    out[0] = QStringLiteral("mushaf %1 %2").arg(pages).arg(lines.size());
    return out;
}

QStringList convert(const QStringList &raw, const QVector<Ref> &order, const QStringList &reference)
{
    QVector<Line> lines = place_lines(raw, order);
    check_pages_begin_with_verses(lines);
    check_words(lines, order, reference, known_differences());
    // Has to come before file_lines, which writes the flag as "c" or "j".
    mark_centred(lines);
    return file_lines(lines);
}

} // namespace mushaf_rules
