/*
 * Turns what a reader typed into a division, a whole surah or a verse, or into a refusal that says
 * why not. Input is cut into tokens, and parse tries the readings in a fixed order: a division
 * keyword with its number, then a surah number, then a surah name. Each reading ends in a helper
 * that checks the number against Divisions before it builds a target, so a successful result is in
 * range. Words, keywords and surah names are compared in one folded form, which the name
 * completion shares. The only state kept between calls is constant lookup tables.
 */
#include "models/divisions/go_to_parser.h"

#include "models/arabic_normalizer.h"
#include "models/divisions/divisions.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <limits>

namespace go_to {

namespace {

// All messages share one translation context; Qt hands back the source text itself when no
// translation is installed.
QString translated(const char *text)
{
    return QCoreApplication::translate("GoTo", text);
}

// The one form words are compared in: Latin lower case, Arabic without marks and with its
// letter variants unified (so "صفحه" is "صفحة" and "الاسراء" is "الإسراء").
QString folded(const QString &word)
{
    return ArabicNormalizer::normalize_text(word.toLower());
}

// A name without its article: "البقرة" and "بقرة" are one name. "آل عمران" (folded
// "ال عمران") has none: its first word is a word of its own.
QString bare(const QString &folded_name)
{
    // Compared with already folded text, where the alef is plain. A word that is nothing but the
    // article stays whole, so the result is not emptied.
    const QString article = QStringLiteral("ال");
    if (folded_name.size() > article.size() && folded_name.startsWith(article)
        && !folded_name.at(article.size()).isSpace())
        return folded_name.mid(article.size());
    return folded_name;
}

// Other stands for a plain word, and also for a position that holds a number, a colon or nothing.
enum class Word { Other, Juz, Hizb, Quarter, Page, Manzil, Surah, Ayah, Of };

// The keywords in their folded form, made once.
const QVector<QPair<QString, Word>> &keywords()
{
    // Folding runs on the first call only; later calls get a reference to the same table, which
    // lives as long as the program.
    static const QVector<QPair<QString, Word>> table = [] {
        const QVector<QPair<QString, Word>> raw = {
            {QStringLiteral("juz"), Word::Juz},         {QStringLiteral("juz'"), Word::Juz},
            {QStringLiteral("جزء"), Word::Juz},         {QStringLiteral("الجزء"), Word::Juz},
            {QStringLiteral("ج"), Word::Juz},           {QStringLiteral("hizb"), Word::Hizb},
            {QStringLiteral("حزب"), Word::Hizb},        {QStringLiteral("الحزب"), Word::Hizb},
            {QStringLiteral("quarter"), Word::Quarter}, {QStringLiteral("rub"), Word::Quarter},
            {QStringLiteral("ربع"), Word::Quarter},     {QStringLiteral("الربع"), Word::Quarter},
            {QStringLiteral("page"), Word::Page},       {QStringLiteral("صفحة"), Word::Page},
            {QStringLiteral("الصفحة"), Word::Page},     {QStringLiteral("ص"), Word::Page},
            {QStringLiteral("manzil"), Word::Manzil},   {QStringLiteral("منزل"), Word::Manzil},
            {QStringLiteral("المنزل"), Word::Manzil},   {QStringLiteral("surah"), Word::Surah},
            {QStringLiteral("sura"), Word::Surah},      {QStringLiteral("سورة"), Word::Surah},
            {QStringLiteral("ayah"), Word::Ayah},       {QStringLiteral("verse"), Word::Ayah},
            {QStringLiteral("آية"), Word::Ayah},        {QStringLiteral("الآية"), Word::Ayah},
            {QStringLiteral("of"), Word::Of},           {QStringLiteral("من"), Word::Of},
        };
        // The keywords go through the same folding as the input, so a change in the normalizer
        // reaches both sides and equality still holds.
        QVector<QPair<QString, Word>> table;
        for (const auto &entry : raw)
            table.append({folded(entry.first), entry.second});
        return table;
    }();
    return table;
}

// Expects a folded word: the raw spelling of a keyword may differ from its table entry and come
// out as Other.
Word word_of(const QString &folded_word)
{
    for (const auto &entry : keywords()) {
        if (entry.first == folded_word)
            return entry.second;
    }
    return Word::Other;
}

struct Token
{
    QString text; // as typed, digits made ASCII
    // Left empty for numbers and colons, so code that compares forms has to rule those out first.
    QString form; // folded
    bool is_number = false;
    bool is_colon = false;
    int value = 0; // a number's value, capped past the largest int
};

// Splits at white space after giving each colon blanks of its own: "2:255" becomes "2 : 255" and
// yields three tokens. Letters and digits written together, as in "juz30", stay one token that is
// not a number.
QVector<Token> tokens_of(const QString &text)
{
    QString spaced;
    spaced.reserve(text.size() + 8);
    for (const QChar c : text) {
        // Covers the decimal digits of other scripts too, so the number test below needs to know
        // ASCII digits only.
        if (c.category() == QChar::Number_DecimalDigit)
            spaced += QChar(u'0' + c.digitValue());
        else if (c == QLatin1Char(':') || c == QChar(0xFF1A))
            spaced += QStringLiteral(" : ");
        else
            spaced += c;
    }
    QVector<Token> tokens;
    for (const QString &part :
         spaced.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        Token token;
        token.text = part;
        token.is_colon = part == QStringLiteral(":");
        // An empty part would pass this test as a number; skipping empty parts in the split rules
        // that out.
        token.is_number
            = std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (token.is_number) {
            qint64 value = 0;
            // The cap is applied at every digit, so the product stays far below the qint64 limit
            // however many digits are typed. For example, 99999999999 ends as 2147483647, which
            // the range checks then judge like any other number.
            for (const QChar c : part)
                value = qMin<qint64>(value * 10 + (c.unicode() - u'0'),
                                     qint64(std::numeric_limits<int>::max()) + 1);
            token.value = int(qMin<qint64>(value, std::numeric_limits<int>::max()));
        } else if (!token.is_colon) {
            token.form = folded(part);
        }
        tokens.append(token);
    }
    return tokens;
}

GoToParse refused(const QString &error)
{
    return {std::nullopt, error};
}

GoToParse malformed(const QString &text)
{
    return refused(translated("لم أفهم «%1». اكتب مثلًا: 2:255 أو البقرة 255 أو جزء 30 أو حزب 59 "
                              "أو ربع 3 من الحزب 5 أو صفحة 604 أو منزل 7")
                       .arg(text.trimmed()));
}

// A division by number, or the reason it does not exist.
GoToParse division(const Divisions &divisions, DivisionKind kind, const Token &number)
{
    // Counts come from the divisions rather than from constants here, and the same count appears
    // in the refusal as the end of the valid range.
    const int count = divisions.count(kind);
    if (number.value >= 1 && number.value <= count)
        return {GoToTarget::division(kind, number.value), {}};
    const char *text = nullptr;
    switch (kind) {
    case DivisionKind::Juz:
        text = "لا يوجد جزء برقم %1: الأجزاء من 1 إلى %2";
        break;
    case DivisionKind::Hizb:
        text = "لا يوجد حزب برقم %1: الأحزاب من 1 إلى %2";
        break;
    case DivisionKind::Quarter:
        text = "لا يوجد ربع برقم %1: الأرباع من 1 إلى %2";
        break;
    case DivisionKind::Page:
        text = "لا توجد صفحة برقم %1: الصفحات من 1 إلى %2";
        break;
    case DivisionKind::Manzil:
        text = "لا يوجد منزل برقم %1: المنازل من 1 إلى %2";
        break;
    }
    // Quotes the digits as typed, not the value, which may have been capped.
    return refused(translated(text).arg(number.text, QString::number(count)));
}

GoToParse quarter_of_hizb(const Divisions &divisions, const Token &quarter, const Token &hizb)
{
    const int hizbs = divisions.count(DivisionKind::Hizb);
    // The hizb is checked first, so when both numbers are out of range the message is about the
    // hizb. The call can only give a refusal here, since the value is already known to be outside
    // the range.
    if (hizb.value < 1 || hizb.value > hizbs)
        return division(divisions, DivisionKind::Hizb, hizb);
    if (quarter.value < 1 || quarter.value > 4)
        return refused(
            translated("لا يوجد ربع برقم %1 في الحزب: أرباع الحزب من 1 إلى 4").arg(quarter.text));
    // The target holds a quarter's number through the whole text: with four quarters to a hizb,
    // quarter 3 of hizb 5 follows 16 others and is number 19.
    return {GoToTarget::division(DivisionKind::Quarter,
                                 Divisions::quarter_number(hizb.value, quarter.value)),
            {}};
}

// A null ayah asks for the whole surah. The text of the surah serves only the message for a surah
// out of range.
GoToParse surah_or_verse(const Divisions &divisions, const QStringList &names, int surah,
                         const Token *ayah, const QString &surah_text)
{
    const int surahs = divisions.surah_count();
    if (surah < 1 || surah > surahs)
        return refused(translated("لا توجد سورة برقم %1: السور من 1 إلى %2")
                           .arg(surah_text, QString::number(surahs)));
    if (!ayah)
        return {GoToTarget::whole_surah(surah), {}};
    // Reached only with a surah in range, so the verse count is asked for an existing surah.
    const int verses = divisions.verse_count(surah);
    // If the name list is shorter than the surah number, the message falls back to the number.
    if (ayah->value < 1 || ayah->value > verses)
        return refused(translated("لا توجد آية برقم %1 في سورة %2: آياتها من 1 إلى %3")
                           .arg(ayah->text, names.value(surah - 1, QString::number(surah)),
                                QString::number(verses)));
    return {GoToTarget::verse(surah, ayah->value), {}};
}

// The surah whose name the words make, 0 for none.
int surah_named(const QString &folded_name, const QStringList &names)
{
    // The article is dropped on both sides, so it may be missing from or added to what was typed.
    // The first equal name wins.
    const QString wanted = bare(folded_name);
    for (int i = 0; i < names.size(); ++i) {
        if (bare(folded(names.at(i))) == wanted)
            return i + 1;
    }
    return 0;
}

} // namespace

GoToParse parse(const QString &text, const QStringList &surah_names, const Divisions &divisions)
{
    QVector<Token> t = tokens_of(text);
    if (t.isEmpty())
        return refused(translated("اكتب سورة وآية مثل 2:255 أو البقرة 255، أو جزءًا أو حزبًا أو "
                                  "ربعًا أو صفحة أو منزلًا"));
    // Safe to ask past the last token: the patterns below can look ahead without checking the
    // length first.
    const auto word = [&t](int i) {
        return i < t.size() && !t.at(i).is_number && !t.at(i).is_colon ? word_of(t.at(i).form)
                                                                       : Word::Other;
    };
    const auto number = [&t](int i) { return i < t.size() && t.at(i).is_number; };
    const int n = t.size();

    // A division: a keyword and its number.
    static const QVector<QPair<Word, DivisionKind>> kinds = {{Word::Juz, DivisionKind::Juz},
                                                             {Word::Hizb, DivisionKind::Hizb},
                                                             {Word::Quarter, DivisionKind::Quarter},
                                                             {Word::Page, DivisionKind::Page},
                                                             {Word::Manzil, DivisionKind::Manzil}};
    // The first token can match one keyword at most, and once a number follows it the input is
    // settled here, as a target or a refusal. Without a number the later readings get their turn,
    // which is how "ص" alone or "ص:5" reaches the surah name.
    for (const auto &[keyword, kind] : kinds) {
        if (word(0) != keyword || !number(1))
            continue;
        if (n == 2)
            return division(divisions, kind, t.at(1));
        // "quarter 3 of hizb 5", "ربع 3 حزب 5"; "hizb 5 quarter 3"
        const int at = word(2) == Word::Of ? 3 : 2;
        // Demands that the second pair ends the input. "quarter 3 of hizb 5" has five tokens with
        // the second keyword at 3; without "of" there are four, with it at 2.
        if (n == at + 2 && number(at + 1)) {
            if (kind == DivisionKind::Quarter && word(at) == Word::Hizb)
                return quarter_of_hizb(divisions, t.at(1), t.at(at + 1));
            // The order is reversed here, so the numbers swap places: the hizb is the first number
            // and the quarter the second.
            if (kind == DivisionKind::Hizb && word(at) == Word::Quarter)
                return quarter_of_hizb(divisions, t.at(at + 1), t.at(1));
        }
        return malformed(text);
    }

    // A surah by number, with or without an ayah: "2", "2 255", "2:255", "surah 2:255".
    const int from = word(0) == Word::Surah && n > 1 ? 1 : 0;
    if (number(from)) {
        const Token &surah = t.at(from);
        if (n == from + 1)
            return surah_or_verse(divisions, surah_names, surah.value, nullptr, surah.text);
        // The single-token case has returned, so a next token exists. In "2 : 255" the ayah is at
        // 2, in "2 255" at 1; "2:" has nothing there and is refused.
        const int ayah_at = t.at(from + 1).is_colon ? from + 2 : from + 1;
        if (n == ayah_at + 1 && number(ayah_at))
            return surah_or_verse(divisions, surah_names, surah.value, &t.at(ayah_at), surah.text);
        return malformed(text);
    }

    // A surah by name, then perhaps ":" or "آية" and the ayah: "آل عمران 7", "البقرة:255".
    int end = n;
    // A final number is the ayah, and the name ends before it. One separator is dropped as well:
    // "البقرة : 255" has three tokens and end goes from 3 to 2 to 1. A second separator would stay
    // in the name range and be refused by the loop below.
    if (number(n - 1)) {
        end = n - 1;
        if (end > from && (t.at(end - 1).is_colon || word(end - 1) == Word::Ayah))
            --end;
    }
    QStringList name_words;
    for (int i = from; i < end; ++i) {
        if (t.at(i).is_number || t.at(i).is_colon)
            return malformed(text);
        name_words << t.at(i).form;
    }
    if (name_words.isEmpty())
        return malformed(text);
    const int surah = surah_named(name_words.join(QLatin1Char(' ')), surah_names);
    if (surah == 0) {
        // A keyword without its number reads better as not understood than as a surah name.
        if (n == 1 && word(0) != Word::Other)
            return malformed(text);
        QStringList typed;
        // The message repeats the words as typed, not their folded forms.
        for (int i = from; i < end; ++i)
            typed << t.at(i).text;
        return refused(translated("لا توجد سورة باسم «%1»").arg(typed.join(QLatin1Char(' '))));
    }
    // The end lies before the last token exactly when that token is a number, so this test tells a
    // verse from a whole surah.
    return surah_or_verse(divisions, surah_names, surah, end < n ? &t.at(n - 1) : nullptr,
                          QString::number(surah));
}

QStringList surah_completions(const QString &typed, const QStringList &surah_names)
{
    QString prefix = typed.trimmed();
    if (std::any_of(prefix.begin(), prefix.end(),
                    [](QChar c) { return c.category() == QChar::Number_DecimalDigit; }))
        return {};
    QStringList words
        = prefix.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Only the complete keyword is dropped; a partly typed one is still matched as the start of a
    // name. With nothing left after it the prefix is empty and every name matches.
    if (!words.isEmpty() && word_of(folded(words.first())) == Word::Surah)
        words.removeFirst();
    const QString wanted = folded(words.join(QLatin1Char(' ')));
    const QString wanted_bare = bare(wanted);
    QStringList found;
    for (const QString &name : surah_names) {
        const QString form = folded(name);
        // Both tests are needed. "بق" finds "البقرة" only once the article is off the name, while
        // "ال" alone keeps its form in bare and finds that name only through the full form.
        if (form.startsWith(wanted) || bare(form).startsWith(wanted_bare))
            found << name;
    }
    return found;
}

} // namespace go_to
