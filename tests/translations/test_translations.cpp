// Translations: folding, loading, lookup and search over a small fixture translation.
#include "../engine/fixture_corpus.h"
#include "models/corpus_error.h"
#include "models/translations/text_folding.h"
#include "models/translations/translation.h"
#include "models/translations/translation_fonts.h"
#include "models/translations/translation_library.h"

#include <QtTest>

#include <optional>

namespace {

// One language per verse is no translation anyone ships, but the search does not care, and one
// small file shows every script rule.
const QString kFixture = QStringLiteral(
    "1|1|In the name of Allah, the Entirely Merciful, the Especially Merciful.\n"
    "1|2|[All] praise is [due] to Allah, Lord of the worlds -\n"
    "1|3|La miséricorde de Dieu; l'homme pieux. MERCY mercy\n"
    "2|1|Это Писание, в котором нет сомнения; ёлка\n"
    "2|2|这部经，其中毫无可疑，是敬畏者的向导。\n"
    "2|3|pertang\u00ADgung jawaban \u2018Allah\u2019s\u2019 Book books\n"
    "2|4|e\u0301te\u0301 \u0130stanbul\tthe\u00A0 book\n"
    "3|1|aaaa\n");

// Builds the info by position, so the values must keep the field order of TranslationInfo. The
// code serves as the second field too and the rest is filler, which leaves the language as the one
// thing a caller picks. That choice matters in search_other_scripts, where the code decides which
// letters count as equal.
TranslationInfo info(const QString &code)
{
    return {code, code, QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("L"), false};
}

// The matches as "surah:ayah text" with every span in brackets, one verse per line.
QString shown(const Translation &translation, const TranslationSearchResult &result)
{
    QStringList lines;
    for (const TranslationMatch &match : result.matches) {
        // mark() takes the opening tag from the caller but closes with "</span>" whatever that tag
        // was, as marks_in_html shows with "<b>". The "[" therefore goes in here and the closing
        // tag is turned into "]" afterwards.
        const QString marked = Translation::mark(translation.text_view(match.surah, match.ayah),
                                                 match.spans, QStringLiteral("["));
        // The verse text is the last arg() of the chain, so a percent sign with a digit inside a
        // verse could not be taken for a place marker by a later call.
        lines << QStringLiteral("%1:%2 %3")
                     .arg(match.surah)
                     .arg(match.ayah)
                     .arg(QString(marked).replace(QStringLiteral("</span>"), QStringLiteral("]")));
    }
    // Joining leaves no newline at the end, and no matches give an empty string, which is what the
    // rows that find nothing expect.
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Lets a VerseSpan travel through a test data column, as search_in_a_range needs. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace and before the first
// use of the type as a column.
Q_DECLARE_METATYPE(VerseSpan)

class TestTranslations : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Optional because the translation comes from load(), which needs the file on disk first.
    // initTestCase fills it once, and lookup, search, search_in_a_range and marks_in_html all read
    // that same object, so none of them may change it.
    std::optional<Translation> m_translation;

    // Returns the full path, so that a call can stand directly as the path argument of
    // Translation::load: the file is written before load() runs.
    QString write(const QString &name, const QString &content)
    {
        const QString path = m_dir.filePath(name);
        FixtureCorpus::write(path, content);
        return path;
    }

private slots:
    void line_fonts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("interface_family");
        QTest::addColumn<QStringList>("families");
        QTest::newRow("English") << "en" << "Cantarell" << QStringList{"Cantarell"};
        QTest::newRow("Chinese: the system finds the glyphs")
            << "zh" << "Cantarell" << QStringList{"Cantarell"};
        // A script font goes in front of the interface font, which stays as the fallback.
        QTest::newRow("Urdu") << "ur"
                              << "Cantarell" << QStringList{"Noto Naskh Arabic", "Cantarell"};
        // An empty interface family adds no entry: the list holds one name, not a name and an
        // empty string.
        QTest::newRow("no interface font") << "ur"
                                           << "" << QStringList{"Noto Naskh Arabic"};
    }
    void line_fonts()
    {
        QFETCH(QString, code);
        QFETCH(QString, interface_family);
        TranslationInfo info;
        info.code = code;
        QTEST(translation_font_families(info, interface_family), "families");
    }

    // Qt Test calls this once, ahead of the first test. The code "xx" keeps the fixture on the
    // common letter rules; the Urdu and Persian ones are tried on texts of their own in
    // search_other_scripts.
    void initTestCase()
    {
        m_translation.emplace(
            Translation::load(info(QStringLiteral("xx")), write(QStringLiteral("xx.txt"), kFixture),
                              QStringLiteral("xx.txt")));
    }

    void folding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("case") << "Mercy MERCY" << "mercy mercy";
        QTest::newRow("composed accents") << "Miséricorde Ça" << "misericorde ca";
        QTest::newRow("decomposed accents") << "e\u0301te\u0301" << "ete";
        // Both ё and й lose the mark above them. For й this means it folds to the same letter as
        // и, so a search cannot tell the two apart.
        QTest::newRow("cyrillic") << "Ёлка Й" << "елка и";
        // Full Unicode lower-casing turns U+0130 into "i" and a combining dot. The dot has to go
        // as well, or "istanbul" typed plainly would not match.
        QTest::newRow("dotted capital I") << "\u0130stanbul" << "istanbul";
        QTest::newRow("soft hyphen") << "per\u00ADtang" << "pertang";
        QTest::newRow("curly quotes") << "\u2018Allah\u2019s\u201D" << "'allah's\"";
        // A run of blanks becomes one space, whatever it is made of: tab, no-break space and the
        // ideographic U+3000 count too. The ends differ: blanks at the start vanish, while one
        // space is left at the end.
        QTest::newRow("white space runs") << "  a \t\u00A0 b\u3000c " << "a b c ";
        // One character can fold to two, so positions in the folded text are not positions in the
        // source. That is why fold_into can hand out a map between them.
        QTest::newRow("ligature") << "\uFB01ne" << "fine";
        // Marks belong to the letters of other scripts: Bengali vowel signs and Urdu vowels stay.
        QTest::newRow("bengali marks kept") << "কিতাব" << "কিতাব";
        QTest::newRow("arabic marks kept") << "اُن" << "اُن";
        QTest::newRow("chinese") << "这部经，" << "这部经，";
    }
    void folding()
    {
        QFETCH(QString, text);
        QTEST(text_folding::fold(text), "folded");
    }

    void lookup()
    {
        const Translation &t = *m_translation;
        // Verses are counted, not surahs: 3 in the first, 4 in the second and 1 in the third make
        // 8.
        QCOMPARE(t.size(), 8);
        QCOMPARE(t.text(1, 1), QStringLiteral("In the name of Allah, the Entirely Merciful, the Especially Merciful."));
        // text() gives the verse as the file has it, with combining accents, tab and no-break
        // space; folding must not leak into what is displayed.
        QCOMPARE(t.text(2, 4), QStringLiteral("e\u0301te\u0301 \u0130stanbul\tthe\u00A0 book"));
        QCOMPARE(t.text(3, 1), QStringLiteral("aaaa"));
        // Numbers below the first surah and ayah, one past the end of surah 1, one past the last
        // surah, and negatives. The pair 1:4 is the telling one: a lookup that merely ran on from
        // 1:3 would answer with 2:1.
        const std::pair<int, int> absent[] = {{0, 1}, {1, 0}, {1, 4}, {4, 1}, {-1, -1}};
        for (const auto &[surah, ayah] : absent)
            QVERIFY(t.text_view(surah, ayah).isNull());
        // A QString holds two bytes per unit, so the bound is the whole fixture in memory, number
        // fields included. Counting the verse texts alone would fall short of it.
        QVERIFY(t.memory_bytes() > kFixture.size() * 2);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("surah"); // 0: everywhere
        QTest::addColumn<QString>("found");
        // Occurrences are counted, not verses: "mercy" is found in the single verse 1:3 but gives
        // 2.
        QTest::addColumn<int>("total");

        QTest::newRow("case") << "mercy" << 0 << "1:3 La miséricorde de Dieu; l'homme pieux. [MERCY] [mercy]" << 2;
        QTest::newRow("substring inside words")
            << "merci" << 0
            << "1:1 In the name of Allah, the Entirely [Merci]ful, the Especially [Merci]ful." << 2;
        QTest::newRow("accents") << "MISERICORDE" << 0 << "1:3 La [miséricorde] de Dieu; l'homme pieux. MERCY mercy" << 1;
        QTest::newRow("accents in the query") << "míséricordé" << 0 << "1:3 La [miséricorde] de Dieu; l'homme pieux. MERCY mercy" << 1;
        QTest::newRow("cyrillic accents") << "ЕЛКА" << 0 << "2:1 Это Писание, в котором нет сомнения; [ёлка]" << 1;
        // The query has three letters, the text five characters, since each é is an e followed by
        // U+0301. The span must take in the accent after the last matched letter, or the bracket
        // would split the two.
        QTest::newRow("decomposed accents marked whole")
            << "ete" << 0 << "2:4 [e\u0301te\u0301] \u0130stanbul\tthe\u00A0 book" << 1;
        QTest::newRow("dotted capital I") << "istanbul" << 0 << "2:4 e\u0301te\u0301 [\u0130stanbul]\tthe\u00A0 book" << 1;
        // Eleven typed letters mark twelve characters, because the soft hyphen folds to nothing
        // yet lies inside the span.
        QTest::newRow("soft hyphen") << "pertanggung" << 0
                                     << "2:3 [pertang\u00ADgung] jawaban \u2018Allah\u2019s\u2019 Book books" << 1;
        QTest::newRow("phrase") << "the entirely merciful" << 0
                                << "1:1 In the name of Allah, [the Entirely Merciful], the Especially Merciful." << 1;
        // The blank at the end of the query must be dropped: in 1:1 a comma follows "Merciful", so
        // a phrase that ended in a space would find nothing.
        QTest::newRow("phrase, blanks as typed") << "  the   ENTIRELY merciful " << 0
                                << "1:1 In the name of Allah, [the Entirely Merciful], the Especially Merciful." << 1;
        // The no-break space and the space after it fold to one, and the span still covers both in
        // the text as written.
        QTest::newRow("phrase over tab and no-break space") << "the book" << 0
                                << "2:4 e\u0301te\u0301 \u0130stanbul\t[the\u00A0 book]" << 1;
        QTest::newRow("phrase out of order") << "merciful entirely" << 0 << "" << 0;
        QTest::newRow("straight quote finds curly") << "allah's" << 0
                                << "2:3 pertang\u00ADgung jawaban \u2018[Allah\u2019s]\u2019 Book books" << 1;
        QTest::newRow("whole word") << "#book" << 0
                                    << "2:3 pertang\u00ADgung jawaban \u2018Allah\u2019s\u2019 [Book] books\n"
                                       "2:4 e\u0301te\u0301 \u0130stanbul\tthe\u00A0 [book]" << 2;
        // Percent signs on both sides mean the same as "#": "books" is left out although it starts
        // with the query.
        QTest::newRow("whole word, percent form") << "%book%" << 2 << "2:3 pertang\u00ADgung jawaban \u2018Allah\u2019s\u2019 [Book] books\n"
                                       "2:4 e\u0301te\u0301 \u0130stanbul\tthe\u00A0 [book]" << 2;
        QTest::newRow("whole word not inside") << "#merci" << 0 << "" << 0;
        QTest::newRow("whole word at punctuation")
            << "#allah" << 1
            << "1:1 In the name of [Allah], the Entirely Merciful, the Especially Merciful.\n"
               "1:2 [All] praise is [due] to [Allah], Lord of the worlds -" << 2;
        // With an open end the span grows to the whole word, so "books" is marked in full, not
        // just its first three letters. The same holds for "%ful" below, which marks "Merciful"
        // from its start.
        QTest::newRow("word start marks the word")
            << "boo%" << 0
            << "2:3 pertang\u00ADgung jawaban \u2018Allah\u2019s\u2019 [Book] [books]\n"
               "2:4 e\u0301te\u0301 \u0130stanbul\tthe\u00A0 [book]" << 3;
        QTest::newRow("word start not inside") << "ercy%" << 0 << "" << 0;
        QTest::newRow("word end marks the word")
            << "%ful" << 1
            << "1:1 In the name of Allah, the Entirely [Merciful], the Especially [Merciful]." << 2;
        QTest::newRow("word end not inside") << "%merc" << 0 << "" << 0;
        // Chinese puts no blanks between words, so 经 has a letter directly before it here and a
        // strict word test would reject it. The operator is dropped and the plain phrase is
        // searched.
        QTest::newRow("word operator in chinese reads as phrase") << "#经" << 0
                                    << "2:2 这部[经]，其中毫无可疑，是敬畏者的向导。" << 1;
        // The search goes on behind a match: in "aaaa" it finds "aa" at 0 and 2. Overlapping
        // matches would add one at 1 and give 3, with spans that cannot be nested as marks.
        QTest::newRow("occurrences do not overlap") << "aa" << 0 << "3:1 [aa][aa]" << 2;
        // The "!" is taken off the query, but the surah itself comes from the argument. The engine
        // does not know which surah is current; the caller has to tell it.
        QTest::newRow("current surah") << "allah!" << 2
                                    << "2:3 pertang\u00ADgung jawaban \u2018[Allah]\u2019s\u2019 Book books" << 1;
        QTest::newRow("chosen surah") << "?the" << 1
                                    << "1:1 In [the] name of Allah, [the] Entirely Merciful, [the] Especially Merciful.\n"
                                       "1:2 [All] praise is [due] to Allah, Lord of [the] worlds -" << 4;
        QTest::newRow("surah without verses") << "the" << 9 << "" << 0;
        QTest::newRow("nothing found") << "zebra" << 0 << "" << 0;
        // A query with nothing left after blanks and operators are removed finds nothing. Matching
        // the empty string everywhere would be the other reading, and these three rows rule it
        // out.
        QTest::newRow("empty query") << "" << 0 << "" << 0;
        QTest::newRow("only operators") << "#!?" << 0 << "" << 0;
        QTest::newRow("only blanks") << " \u00A0 " << 0 << "" << 0;
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(int, surah);
        QFETCH(QString, found);
        // "[All]" and "[due]" are the fixture's own brackets, not marks.
        const TranslationSearchResult result
            = m_translation->search(query, surah ? std::optional<int>(surah) : std::nullopt);
        // Comparing the marked text checks verses, their order and the exact ends of each span at
        // once.
        QCOMPARE(shown(*m_translation, result), found);
        // QTEST reads the expected column as the type of the value it is given, so the total is
        // cast to the int the column was declared with.
        QTEST(int(result.total), "total");
    }

    // Text written in one form finds the same text typed in another that Unicode counts as
    // equal (both folded to NFC), and only the forms of the same letters.
    void equivalent_forms_data()
    {
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("same");
        QTest::addColumn<bool>("urdu"); // folded with the letters of Urdu
        // NFC does not keep U+09DF: it is one of the letters that normalization always writes as
        // base and nukta. Both sides thus end as U+09AF U+09BC, the longer form.
        QTest::newRow("bengali ya with nukta") << "\u09DF" << "\u09AF\u09BC" << true << false;
        QTest::newRow("bengali rra") << "\u09DC" << "\u09A1\u09BC" << true << false;
        QTest::newRow("bengali rha") << "\u09DD" << "\u09A2\u09BC" << true << false;
        QTest::newRow("bengali o") << "\u0995\u09CB" << "\u0995\u09C7\u09BE" << true << false;
        QTest::newRow("bengali au") << "\u0995\u09CC" << "\u0995\u09C7\u09D7" << true << false;
        QTest::newRow("devanagari qa") << "\u0958" << "\u0915\u093C" << true << false;
        QTest::newRow("urdu heh goal with hamza") << "\u06C2" << "\u06C1\u0654" << true << false;
        QTest::newRow("arabic yeh with hamza") << "\u0626" << "\u064A\u0654" << true << false;
        // Normalization sorts marks on one letter by their combining class, which puts kasra (32)
        // before shadda (33). The first text is reordered for this, so its marks no longer stand
        // in the order they were typed.
        QTest::newRow("order of arabic marks") << "\u0628\u0651\u0650" << "\u0628\u0650\u0651" << true << false;
        QTest::newRow("cjk compatibility ideograph") << "\uF900" << "\u8C48" << true << false;
        // Composition by arithmetic: lead 17, vowel 5 and tail 8 give (17 * 21 + 5) * 28 + 8 =
        // 10144, which added to U+AC00 is U+D3A0.
        QTest::newRow("hangul syllable") << "\uD3A0" << "\u1111\u1166\u11AF" << true << false;
        // Under Urdu rules a bare Arabic yeh becomes the Urdu one, but here it must first join its
        // hamza. Replaced too early, it would leave a pair that has no composed form and differs
        // from U+0626.
        QTest::newRow("urdu yeh with hamza") << "\u0626" << "\u064A\u0654" << true << true;
        QTest::newRow("bengali e is not o") << "\u0995\u09C7" << "\u0995\u09CB" << false << false;
        QTest::newRow("ya is not ya with nukta") << "\u09AF" << "\u09DF" << false << false;
    }
    void equivalent_forms()
    {
        QFETCH(QString, one);
        QFETCH(QString, other);
        QFETCH(bool, same);
        QFETCH(bool, urdu);
        const auto letters = urdu ? text_folding::Letters::Urdu : text_folding::Letters::Common;
        QCOMPARE(text_folding::fold(one, letters) == text_folding::fold(other, letters), same);
        // A unit of the folded form comes from a character of the text, in text order.
        for (const QString &text : {one, other}) {
            std::u16string out;
            std::vector<int> map;
            text_folding::fold_into(text, out, &map, letters);
            // One map entry per folded unit, also where a character folds to several units or
            // several characters to one.
            QCOMPARE(map.size(), out.size());
            // Spans are cut out of the text with this map, so it may repeat a position but not
            // step back. The row with reordered Arabic marks is the hard case.
            QVERIFY(std::is_sorted(map.begin(), map.end()));
            // As the map is sorted, checking its two ends bounds every entry. The test for empty
            // guards front() and back(), which need at least one element.
            QVERIFY(map.empty() || (map.front() >= 0 && map.back() < text.size()));
        }
    }

    // Searches of texts in other scripts: the spans lie on the text as written. The Urdu text is
    // loaded under several language codes: only Urdu and Persian read the Arabic letters as
    // theirs.
    void search_other_scripts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("found");
        QTest::addColumn<int>("total");
        QTest::newRow("bengali as typed finds precomposed")
            << "bn" << "\u09A6\u09AF\u09BC\u09BE"
            << "1:1 \u09AA\u09B0\u09AE [\u09A6\u09DF\u09BE]\u09B2\u09C1\n"
               "1:2 [\u09A6\u09AF\u09BC\u09BE] \u0995\u09C7\u09BE\u09A8" << 2;
        // The word operator leaves out 1:1, where the same letters are followed by two more of the
        // same word.
        QTest::newRow("bengali precomposed finds as typed")
            << "bn" << "#\u09A6\u09DF\u09BE"
            << "1:2 [\u09A6\u09AF\u09BC\u09BE] \u0995\u09C7\u09BE\u09A8" << 1;
        QTest::newRow("bengali o in both forms")
            << "bn" << "\u0995\u09CB"
            << "1:2 \u09A6\u09AF\u09BC\u09BE [\u0995\u09C7\u09BE]\u09A8\n"
               "1:3 \u0995\u09C7\u0989 [\u0995\u09CB]\u09A8" << 2;
        // In 1:2 the sign e is followed by the sign aa, and the two compose to o when folded. So
        // the bare e is found in the first word of 1:3 and nowhere else.
        QTest::newRow("bengali e does not find o")
            << "bn" << "\u0995\u09C7" << "1:3 [\u0995\u09C7]\u0989 \u0995\u09CB\u09A8" << 1;
        QTest::newRow("urdu from an arabic keyboard")
            << "ur" << "\u0643\u064A"
            << "1:1 \u06CC\u06C1 \u06A9\u062A\u0627\u0628 [\u06A9\u06CC] \u06C1\u06D2" << 1;
        QTest::newRow("urdu heh and alef maksura")
            << "ur" << "#\u0649\u0647"
            << "1:1 [\u06CC\u06C1] \u06A9\u062A\u0627\u0628 \u06A9\u06CC \u06C1\u06D2" << 1;
        QTest::newRow("urdu letters as written")
            << "ur" << "\u06A9\u06CC"
            << "1:1 \u06CC\u06C1 \u06A9\u062A\u0627\u0628 [\u06A9\u06CC] \u06C1\u06D2" << 1;
        QTest::newRow("persian too")
            << "fa" << "\u0643\u062A\u0627\u0628"
            << "1:1 \u06CC\u06C1 [\u06A9\u062A\u0627\u0628] \u06A9\u06CC \u06C1\u06D2" << 1;
        // The same Urdu text and the same Arabic letters as in the first Urdu row, but under a
        // code that does not join them, so nothing is found.
        QTest::newRow("not another language") << "xx" << "\u0643\u064A" << "" << 0;
    }
    void search_other_scripts()
    {
        QFETCH(QString, code);
        QFETCH(QString, query);
        const QString text = code == QStringLiteral("bn")
            ? QStringLiteral("1|1|\u09AA\u09B0\u09AE \u09A6\u09DF\u09BE\u09B2\u09C1\n"
                             "1|2|\u09A6\u09AF\u09BC\u09BE \u0995\u09C7\u09BE\u09A8\n"
                             "1|3|\u0995\u09C7\u0989 \u0995\u09CB\u09A8\n")
            : QStringLiteral("1|1|\u06CC\u06C1 \u06A9\u062A\u0627\u0628 \u06A9\u06CC "
                             "\u06C1\u06D2\n");
        const Translation translation
            = Translation::load(info(code), write(code + QStringLiteral(".txt"), text), code);
        const TranslationSearchResult result = translation.search(query);
        QTEST(shown(translation, result), "found");
        QTEST(int(result.total), "total");
    }

    // A range of verses across surahs (a division): those the translation holds are searched in
    // one run; a range that ends on verses it lacks is kept to its verses all the same.
    void search_in_a_range_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<VerseSpan>("range");
        QTest::addColumn<QString>("verses");
        QTest::addColumn<int>("total");
        QTest::newRow("across a surah boundary") << "allah" << VerseSpan{{1, 2}, {2, 3}} << "1:2 2:3" << 2;
        // "Merciful" stands twice in 1:1, so one verse is listed while the total is 2.
        QTest::newRow("occurrences, not verses") << "merciful" << VerseSpan{{1, 1}, {1, 3}} << "1:1" << 2;
        QTest::newRow("one verse, no match") << "allah" << VerseSpan{{1, 3}, {1, 3}} << "" << 0;
        // The fixture ends with 3:1, so the end 9:1 does not exist. The range still starts at 2:3
        // and runs through what is there.
        QTest::newRow("ends past the translation") << "allah" << VerseSpan{{2, 3}, {9, 1}} << "2:3" << 1;
        QTest::newRow("begins before it") << "allah" << VerseSpan{{0, 5}, {1, 1}} << "1:1" << 1;
    }
    void search_in_a_range()
    {
        QFETCH(QString, query);
        QFETCH(VerseSpan, range);
        const TranslationSearchResult result = m_translation->search(query, range);
        QStringList found;
        for (const TranslationMatch &match : result.matches)
            found << QStringLiteral("%1:%2").arg(match.surah).arg(match.ayah);
        QTEST(found.join(QLatin1Char(' ')), "verses");
        QTEST(int(result.total), "total");
    }

    // Spans hold a start and an end, the end not included: {2, 5} on "a<b & c>d" covers positions
    // 2 to 4, "b &". Read as start and length it would reach the "c". The marks are cut by
    // positions in the raw text, so escaping must not shift them.
    void marks_in_html()
    {
        const TranslationSearchResult result = m_translation->search(QStringLiteral("#book"), 2);
        QCOMPARE(Translation::mark(m_translation->text_view(2, 3), result.matches.first().spans,
                                   QStringLiteral("<b>")),
                 QStringLiteral("pertang\u00ADgung jawaban \u2018Allah\u2019s\u2019 <b>Book</span> books"));
        // Rich text escapes the text around and inside the marks, never the marks.
        QCOMPARE(Translation::mark_html(u"a<b & c>d", {{2, 5}}, QStringLiteral("<b>")),
                 QStringLiteral("a&lt;<b>b &amp;</span> c&gt;d"));
    }

    void damaged_files_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("out of order") << "1|1|a\n1|3|b\n" << "line 2: verse 1:3 where 1:2 belongs";
        QTest::newRow("surah back") << "2|1|a\n1|1|b\n" << "line 2: surah 1 after surah 2";
        QTest::newRow("not numbered") << "1|1|a\nx|2|b\n" << "line 2: bad surah or ayah number";
        QTest::newRow("no text field") << "1|1\n" << "line 1: not a \"surah|ayah|text\" line";
        // A blank line is no error in itself, so the message here is about the whole file and
        // names no line.
        QTest::newRow("empty") << "\n" << "holds no verses";
    }
    void damaged_files()
    {
        QFETCH(QString, content);
        QFETCH(QString, message);
        const QString path = write(QStringLiteral("bad.txt"), content);
        try {
            Translation::load(info(QStringLiteral("bad")), path, QStringLiteral("bad.txt"));
            // Reached when load() returns normally. QFAIL records the failure and returns from the
            // test; it throws nothing, so the handler below is not involved.
            QFAIL("a damaged file was accepted");
        } catch (const CorpusError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("bad.txt")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QVERIFY_EXCEPTION_THROWN(Translation::load(info(QStringLiteral("no")), m_dir.filePath(QStringLiteral("none.txt")),
                                                   QStringLiteral("none.txt")),
                                 CorpusError);
    }

    void library_loads_on_first_use()
    {
        // A folder of its own, because the library takes its catalogue and texts by file name and
        // the shared folder already has an xx.txt.
        QTemporaryDir dir;
        FixtureCorpus::write(dir.filePath(QStringLiteral("catalogue.txt")),
                             QStringLiteral("xx|Ex|Someone|Somewhere|CC BY-SA 4.0|ltr\n"
                                            "ur|اردو|Other|There|CC BY-SA 4.0|rtl\n"));
        FixtureCorpus::write(dir.filePath(QStringLiteral("xx.txt")), kFixture);
        const TranslationLibrary library(dir.path());
        // The codes keep the order of the catalogue, not the alphabet's. The parentheses around
        // the list are needed because braces do not shield its comma from the macro.
        QCOMPARE(library.codes(), (QStringList{QStringLiteral("xx"), QStringLiteral("ur")}));
        QCOMPARE(library.find(QStringLiteral("ur"))->name, QStringLiteral("اردو"));
        QVERIFY(library.find(QStringLiteral("ur"))->right_to_left);
        QVERIFY(!library.find(QStringLiteral("xx"))->right_to_left);
        QVERIFY(!library.find(QStringLiteral("en")));

        QVERIFY(!library.is_loaded(QStringLiteral("xx")));
        const auto first = library.get(QStringLiteral("xx"));
        QVERIFY(first);
        QVERIFY(library.is_loaded(QStringLiteral("xx")));
        QCOMPARE(library.get(QStringLiteral("xx")), first); // kept, not read again
        QCOMPARE(first->info().translator, QStringLiteral("Someone"));
        QCOMPARE(first->text(1, 2), QStringLiteral("[All] praise is [due] to Allah, Lord of the worlds -"));
        // Two kinds of absence: a code the catalogue does not list gives null, while a listed one
        // whose file is missing throws, as "ur" does next.
        QVERIFY(!library.get(QStringLiteral("en"))); // not in the catalogue
        QVERIFY_EXCEPTION_THROWN(library.get(QStringLiteral("ur")), CorpusError); // no file

        // The last field accepts ltr or rtl, so "up" damages the catalogue. A new library object
        // is made to read it, since the first one has been answering from the earlier content.
        FixtureCorpus::write(dir.filePath(QStringLiteral("catalogue.txt")), QStringLiteral("xx|Ex|a|b|c|up\n"));
        QVERIFY_EXCEPTION_THROWN(TranslationLibrary(dir.path()).codes(), CorpusError);
        QVERIFY_EXCEPTION_THROWN(TranslationLibrary(dir.filePath(QStringLiteral("none"))).catalogue(),
                                 CorpusError);
    }
};

// Starts a QCoreApplication without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestTranslations)
#include "test_translations.moc"
