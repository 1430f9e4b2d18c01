/*
 * Checks the clipboard text that copy_text::build makes from listed verses, with no window or
 * database. The rows are built by hand, and chapter names come from a callback passed to build.
 * Two table-driven tests feed pairs of rows and expected text: one without a translation, one with
 * a small translation file that initTestCase writes and loads, so the second depends on that step
 * having run. The rest check the removal of span tags and compare the help page's printed examples
 * with what build returns for the same verses.
 */
#include "models/copy_text.h"
#include "models/translations/translation.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Rows that leave out the uthmani text get an empty one, so a case expecting simplified text would
// show a gap if the wrong script were copied.
VerseResult row(int surah, int ayah, const QString &simplified, const QString &uthmani = {},
                bool pinned = false)
{
    VerseResult r;
    r.surah = surah;
    r.ayah = ayah;
    r.text_simplified = simplified;
    r.text_uthmani = uthmani;
    r.is_pinned = pinned;
    return r;
}

// Passed to build as its name lookup. QHash::value gives an empty string for a surah outside the
// table, so cases here keep to surahs 1 and 2, and the guide test brings its own lookup for 112.
QString chapter(int surah)
{
    static const QHash<int, QString> names{{1, QStringLiteral("الفاتحة")},
                                           {2, QStringLiteral("البقرة")}};
    return names.value(surah);
}

// Every verse of 1:1-7 and 2:1-6; 2:7 is not held. 1:2 carries brackets and markup-like text,
// which a translation line keeps as the translation has them.
const char kTranslation[] = "1|1|In the name\n"
                            "1|2|[All] praise (due) <b>\n"
                            "1|3|Third\n"
                            "1|4|Fourth\n"
                            "1|5|Fifth\n"
                            "1|6|Sixth\n"
                            "1|7|Seventh\n"
                            "2|1|Alif\n"
                            "2|2|This is the Book\n"
                            "2|3|Who believe\n"
                            "2|4|Fourth of two\n"
                            "2|5|Those are\n"
                            "2|6|Indeed\n";

} // namespace

class TestCopyText : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots, and a slot ending in _data before the test
    // it is named after.
    void initTestCase();
    void build_data();
    void build();
    void build_with_translation_data();
    void build_with_translation();
    void strip_span_tags_keeps_other_markup();
    void the_guide_shows_what_a_copy_gives();

private:
    QTemporaryDir m_dir;
    // Optional because the value comes from Translation::load, which needs the file that
    // initTestCase writes first.
    std::optional<Translation> m_translation;
};

// If a check fails here Qt Test runs none of the tests, so the translation test can dereference
// m_translation without looking.
void TestCopyText::initTestCase()
{
    const QString path = m_dir.filePath(QStringLiteral("xx.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kTranslation);
    // Closing flushes QFile's buffer. Loading before that could find the file still empty or cut
    // short.
    file.close();
    m_translation.emplace(
        Translation::load({QStringLiteral("xx"), QStringLiteral("xx"), {}, {}, {}, false}, path,
                          QStringLiteral("xx.txt")));
}

void TestCopyText::build_data()
{
    QTest::addColumn<VerseResults>("rows");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected");

    const QString highlighted = QStringLiteral(
        "بسم <span style=\"background-color: #FFEB3B; color: #000;\">الله</span> الرحمن");
    // Uses single quotes in its attribute where the highlight above uses double ones, so both
    // forms have to be stripped.
    const QString note_marker = QStringLiteral("<span style='font-size:32px;'>•</span> ");

    QTest::newRow("nothing") << VerseResults{} << QStringLiteral("simplified") << QString();
    QTest::newRow("one verse") << VerseResults{row(1, 3, QStringLiteral("نص ثالث"))}
                               << QStringLiteral("simplified")
                               << QStringLiteral("﴿نص ثالث﴾ (الفاتحة 3)");
    // Given as 3, 1, 2 and expected as 1 to 3. In a run each verse is followed by its number, a
    // bullet and a space, the last one included, hence the space before the closing bracket.
    QTest::newRow("run of three in any order")
        << VerseResults{row(1, 3, QStringLiteral("ج")), row(1, 1, QStringLiteral("أ")),
                        row(1, 2, QStringLiteral("ب"))}
        << QStringLiteral("simplified")
        << QStringLiteral("﴿أ (1)• ب (2)• ج (3)• ﴾ (الفاتحة الآيات 1-3)");
    // With 2:6 absent, 5 and 7 are not consecutive. Each becomes a run of one, which has the verse
    // number in the reference and none inside the brackets.
    QTest::newRow("gap gives single verses")
        << VerseResults{row(2, 7, QStringLiteral("سابعة")), row(2, 5, QStringLiteral("خامسة"))}
        << QStringLiteral("simplified") << QStringLiteral("﴿خامسة﴾ (البقرة 5)\n﴿سابعة﴾ (البقرة 7)");
    QTest::newRow("lower surah first, runs do not cross surahs")
        << VerseResults{row(2, 1, QStringLiteral("ب1")), row(2, 2, QStringLiteral("ب2")),
                        row(1, 7, QStringLiteral("ف7"))}
        << QStringLiteral("simplified")
        << QStringLiteral("﴿ف7﴾ (الفاتحة 7)\n﴿ب1 (1)• ب2 (2)• ﴾ (البقرة الآيات 1-2)");
    QTest::newRow("highlight spans removed")
        << VerseResults{row(1, 1, highlighted)} << QStringLiteral("simplified")
        << QStringLiteral("﴿بسم الله الرحمن﴾ (الفاتحة 1)");
    // Only the tags go: the bullet between them is text and stays in the copy.
    QTest::newRow("note bullet stays in front")
        << VerseResults{row(2, 5, note_marker + QStringLiteral("خامسة"))}
        << QStringLiteral("simplified") << QStringLiteral("﴿• خامسة﴾ (البقرة 5)");
    // In order the verses are 4, 5, 5, 6. The second 5 does not follow the first by one, so it
    // starts a new run: 4-5, then 5-6. Neither copy of the verse is dropped.
    QTest::newRow("pinned copy and its row form two runs")
        << VerseResults{row(2, 5, QStringLiteral("خ"), {}, true), row(2, 4, QStringLiteral("د")),
                        row(2, 5, QStringLiteral("خ")), row(2, 6, QStringLiteral("و"))}
        << QStringLiteral("simplified")
        << QStringLiteral("﴿د (4)• خ (5)• ﴾ (البقرة الآيات 4-5)\n"
                          "﴿خ (5)• و (6)• ﴾ (البقرة الآيات 5-6)");
    QTest::newRow("uthmani text") << VerseResults{row(1, 2, QStringLiteral("simple"),
                                                      QStringLiteral("ٱلْحَمْدُ"))}
                                  << QStringLiteral("uthmani")
                                  << QStringLiteral("﴿ٱلْحَمْدُ﴾ (الفاتحة 2)");
    // The 0:0 row must leave no trace, not even an empty line before 1:4.
    QTest::newRow("unreadable row skipped")
        << VerseResults{row(0, 0, QStringLiteral("x")), row(1, 4, QStringLiteral("د"))}
        << QStringLiteral("simplified") << QStringLiteral("﴿د﴾ (الفاتحة 4)");
}

void TestCopyText::build()
{
    QFETCH(VerseResults, rows);
    QFETCH(QString, version);
    QFETCH(QString, expected);
    const QString text = copy_text::build(rows, version, chapter);
    QCOMPARE(text, expected);
    // Guards the expected texts themselves: a case that was written with a span in its expected
    // column would still fail here.
    QVERIFY(!text.contains(QStringLiteral("<span")));
}

void TestCopyText::build_with_translation_data()
{
    QTest::addColumn<VerseResults>("rows");
    QTest::addColumn<QString>("expected");

    // The row's own translation (marked by a translation search) is not what is copied.
    VerseResult marked = row(1, 3, QStringLiteral("نص ثالث"));
    // Highlight markup makes the two sources distinguishable. The expected line is the plain
    // "Third" from the loaded file.
    marked.translation = QStringLiteral("<span style=\"background: yellow\">Third</span>");

    QTest::newRow("one verse: its text alone")
        << VerseResults{marked} << QStringLiteral("﴿نص ثالث﴾ (الفاتحة 3)\nThird");
    // A run of several verses puts each number after its text, while the single verse above has no
    // number on its line.
    QTest::newRow("run: each text with its number, kept as the translation has it")
        << VerseResults{row(1, 3, QStringLiteral("ج")), row(1, 1, QStringLiteral("أ")),
                        row(1, 2, QStringLiteral("ب"))}
        << QStringLiteral("﴿أ (1)• ب (2)• ج (3)• ﴾ (الفاتحة الآيات 1-3)\n"
                          "In the name (1) [All] praise (due) <b> (2) Third (3)");
    QTest::newRow("two surahs: a line after each run")
        << VerseResults{row(2, 1, QStringLiteral("ب1")), row(2, 2, QStringLiteral("ب2")),
                        row(1, 7, QStringLiteral("ف7")), row(2, 4, QStringLiteral("ب4"))}
        << QStringLiteral("﴿ف7﴾ (الفاتحة 7)\nSeventh\n"
                          "﴿ب1 (1)• ب2 (2)• ﴾ (البقرة الآيات 1-2)\nAlif (1) This is the Book (2)\n"
                          "﴿ب4﴾ (البقرة 4)\nFourth of two");
    // 2:7 is missing from the translation, so the first run's line stops at 6. For 9-10 nothing is
    // held and the line is left out altogether, not left blank.
    QTest::newRow("verses the translation lacks")
        << VerseResults{row(2, 7, QStringLiteral("سابعة")), row(2, 9, QStringLiteral("تاسعة")),
                        row(2, 10, QStringLiteral("عاشرة")), row(2, 5, QStringLiteral("خامسة")),
                        row(2, 6, QStringLiteral("سادسة"))}
        << QStringLiteral("﴿خامسة (5)• سادسة (6)• سابعة (7)• ﴾ (البقرة الآيات 5-7)\n"
                          "Those are (5) Indeed (6)\n"
                          "﴿تاسعة (9)• عاشرة (10)• ﴾ (البقرة الآيات 9-10)");
    // The two copies of 1:5 are split into runs of one and two verses, so "Fifth" appears twice,
    // first bare and then numbered.
    QTest::newRow("pinned copy and its row: a line for each run")
        << VerseResults{row(1, 5, QStringLiteral("خ"), {}, true), row(1, 5, QStringLiteral("خ")),
                        row(1, 6, QStringLiteral("و"))}
        << QStringLiteral("﴿خ﴾ (الفاتحة 5)\nFifth\n"
                          "﴿خ (5)• و (6)• ﴾ (الفاتحة الآيات 5-6)\nFifth (5) Sixth (6)");
}

void TestCopyText::build_with_translation()
{
    QFETCH(VerseResults, rows);
    QFETCH(QString, expected);
    const QString text
        = copy_text::build(rows, QStringLiteral("simplified"), chapter, &*m_translation);
    QCOMPARE(text, expected);
    // The Arabic lines are those of a copy without the translation, byte for byte.
    QStringList arabic;
    // U+FD3F is the ornate bracket that opens each Arabic line. No text in kTranslation begins
    // with it, so this filter drops just the translation lines.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QChar(0xFD3F)))
            arabic << line;
    }
    QCOMPARE(arabic.join(QLatin1Char('\n')),
             copy_text::build(rows, QStringLiteral("simplified"), chapter));
}

void TestCopyText::strip_span_tags_keeps_other_markup()
{
    // Covers upper case, an attribute, a space before the closing angle bracket and a bare tag,
    // while b and br must survive.
    QCOMPARE(copy_text::strip_span_tags(
                 QStringLiteral("<b>a</b> <SPAN class=\"x\">b</Span > <span>c</span><br/>")),
             QStringLiteral("<b>a</b> b c<br/>"));
}

void TestCopyText::the_guide_shows_what_a_copy_gives()
{
    // The guide's two examples, copied from the verses they quote, must come out as printed.
    QFile guide(QStringLiteral(NURVELO_TREE_ROOT "/resources/help/help_ar.html"));
    QVERIFY(guide.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(guide.readAll());
    const QString run = QStringLiteral("﴿الحمد لله رب العالمين (2)• الرحمن الرحيم (3)• ﴾ "
                                       "(الفاتحة الآيات 2-3)");
    QVERIFY2(page.contains(QStringLiteral("<p class=\"verse\">%1</p>").arg(run)),
             "the guide's run example has changed");
    QCOMPARE(copy_text::build({row(1, 2, QStringLiteral("الحمد لله رب العالمين")),
                               row(1, 3, QStringLiteral("الرحمن الرحيم"))},
                              QStringLiteral("simplified"), chapter),
             run);
    const QString single = QStringLiteral("﴿الله الصمد﴾ (الإخلاص 2)");
    // The pattern leaves the span open, so the page may carry more text after the reference.
    QVERIFY(page.contains(QStringLiteral("<span class=\"verse\">%1").arg(single)));
    // Surah 112 is not in chapter's table, so a lambda supplies the name whatever number it is
    // given.
    QCOMPARE(copy_text::build({row(112, 2, QStringLiteral("الله الصمد"))},
                              QStringLiteral("simplified"),
                              [](int) { return QStringLiteral("الإخلاص"); }),
             single);
}

// No application object is created, so nothing here may need an event loop or widgets. The moc
// file is included because the Q_OBJECT class lives in this source file.
QTEST_APPLESS_MAIN(TestCopyText)
#include "test_copy_text.moc"
