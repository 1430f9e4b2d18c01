// The word dictionary's and the notes manager's texts, paging and line markers.
#include "utils/definition_markers.h"
#include "utils/dictionary_text.h"
#include "utils/notes_manager_text.h"
#include "utils/pasted_text.h"

#include <QtTest>

using definition_markers::LineStyle;

// The test tables store their columns by meta-type, so these optionals must be declared before
// addColumn() and QFETCH can use them. The macro has to stand at global scope.
Q_DECLARE_METATYPE(std::optional<LineStyle>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestDictionaryText : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls a slot ending in _data to fill the table, then runs the slot of the same name
    // without the suffix once per row.
    void page_count_data();
    void page_count();
    void labels();
    void listing_status_data();
    void listing_status();
    void timestamp_line_data();
    void timestamp_line();
    void saved_timestamp_line();
    void file_name_and_clipboard();
    void letters();
    void line_styles_data();
    void line_styles();
    void notes_texts();
    void notes_noun_data();
    void notes_noun();
    void pasted_text_data();
    void pasted_text();
};

// The count is rounded up and never falls below one page, so the paging label has a valid page
// even for an empty dictionary.
void TestDictionaryText::page_count_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("page_size");
    QTest::addColumn<int>("pages");
    QTest::newRow("empty") << 0 << 50 << 1;
    QTest::newRow("one") << 1 << 50 << 1;
    QTest::newRow("one full page") << 50 << 50 << 1;
    // 51 / 50 leaves a remainder of 1, which needs a second page, while exactly 50 words above
    // still fit on one. The pair catches a division that always adds one.
    QTest::newRow("one past a page") << 51 << 50 << 2;
    QTest::newRow("two full pages") << 100 << 50 << 2;
    QTest::newRow("ten thousand") << 10000 << 50 << 200;
    // 10001 / 50 is 200 with 1 left over, hence 201.
    QTest::newRow("ten thousand and one") << 10001 << 50 << 201;
    QTest::newRow("negative count") << -5 << 50 << 1;
    // A page size of 0 must not reach the division; the answer falls back to one page.
    QTest::newRow("no page size") << 10 << 0 << 1;
}

void TestDictionaryText::page_count()
{
    QFETCH(int, total);
    QFETCH(int, page_size);
    QFETCH(int, pages);
    QCOMPARE(dictionary_text::page_count(total, page_size), pages);
}

void TestDictionaryText::labels()
{
    QCOMPARE(dictionary_text::count_label(1, 51), QStringLiteral("1 كلمة (من أصل 51)"));
    // The label prints the numbers as given, even a page beyond the last; keeping the page within
    // range is up to the caller.
    QCOMPARE(dictionary_text::page_label(3, 2), QStringLiteral("صفحة 3 من 2"));
}

// With neither letter nor term the status gives the total of all words; otherwise it names the
// filter in quotes, followed by the number of matches.
void TestDictionaryText::listing_status_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("status");
    QTest::newRow("all") << QString() << QString() << 0 << QStringLiteral("إجمالي الكلمات: 0");
    QTest::newRow("letter") << QStringLiteral("ك") << QString() << 7
                            << QStringLiteral("عرض الكلمات التي تبدأ بـ 'ك' - 7 كلمة");
    QTest::newRow("term") << QString() << QStringLiteral("رحم") << 3
                          << QStringLiteral("نتائج البحث عن 'رحم' - 3 كلمة");
    // A term holding arg() placeholders is shown as typed.
    QTest::newRow("term with placeholders") << QString() << QStringLiteral("%1_%2%") << 4
                                            << QStringLiteral("نتائج البحث عن '%1_%2%' - 4 كلمة");
}

// The placeholder row guards the order of substitution: if the term went in first and the total in
// a second arg() call, the "%1" inside the term would be replaced by the 4.
void TestDictionaryText::listing_status()
{
    QFETCH(QString, letter);
    QFETCH(QString, term);
    QFETCH(int, total);
    QFETCH(QString, status);
    QCOMPARE(dictionary_text::listing_status(letter, term, total), status);
}

// Equal times mean the word was never edited and give one creation time to the minute. Different
// times give two dates without a time of day. If either time cannot be read, the whole line is
// empty.
void TestDictionaryText::timestamp_line_data()
{
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("modified");
    QTest::addColumn<QString>("line");
    QTest::newRow("never edited") << QStringLiteral("2024-03-05 14:07:09")
                                  << QStringLiteral("2024-03-05 14:07:09")
                                  << QStringLiteral("أضيفت: 2024-03-05 14:07");
    // The full times are compared, not the dates: both sides show 2024-03-05, yet the word counts
    // as edited.
    QTest::newRow("edited the same day")
        << QStringLiteral("2024-03-05 14:07:09") << QStringLiteral("2024-03-05 18:00:00")
        << QStringLiteral("أنشئت: 2024-03-05 | عدلت: 2024-03-05");
    // One second apart but across a year's end, so a date taken from the wrong timestamp would
    // show.
    QTest::newRow("edited later") << QStringLiteral("2023-12-31 23:59:59")
                                  << QStringLiteral("2024-01-01 00:00:00")
                                  << QStringLiteral("أنشئت: 2023-12-31 | عدلت: 2024-01-01");
    QTest::newRow("unreadable created")
        << QStringLiteral("yesterday") << QStringLiteral("2024-01-01 00:00:00") << QString();
    // The form with a "T" and no seconds is refused; the times must look like "2024-01-01
    // 00:00:00".
    QTest::newRow("unreadable modified")
        << QStringLiteral("2024-01-01 00:00:00") << QStringLiteral("2024-01-01T00:00") << QString();
    // The digits fit the pattern, but February has no 30th day, so matching the shape alone is not
    // enough.
    QTest::newRow("impossible date") << QStringLiteral("2024-02-30 10:00:00")
                                     << QStringLiteral("2024-02-30 10:00:00") << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestDictionaryText::timestamp_line()
{
    QFETCH(QString, created);
    QFETCH(QString, modified);
    QFETCH(QString, line);
    QCOMPARE(dictionary_text::timestamp_line(created, modified), line);
}

void TestDictionaryText::saved_timestamp_line()
{
    // The 59 seconds show that the minutes are cut, not rounded: the line ends in 09:05, not
    // 09:06.
    const QDateTime saved(QDate(2025, 1, 2), QTime(9, 5, 59));
    QCOMPARE(dictionary_text::saved_timestamp_line(QStringLiteral("2024-03-05 14:07:09"), saved),
             QStringLiteral("أنشئت: 2024-03-05 | عدلت: 2025-01-02 09:05"));
    // A valid save time does not make up for an unreadable creation time; the line stays empty.
    QCOMPARE(dictionary_text::saved_timestamp_line(QStringLiteral("garbage"), saved), QString());
    // Seconds are kept here, in the same form that timestamp_line() reads.
    QCOMPARE(dictionary_text::timestamp_text(saved), QStringLiteral("2025-01-02 09:05:59"));
}

void TestDictionaryText::file_name_and_clipboard()
{
    // One-digit parts are padded to two, so 8 July, 1:02:03 becomes 20240708_010203 and names sort
    // by time.
    QCOMPARE(dictionary_text::export_file_name(QDateTime(QDate(2024, 7, 8), QTime(1, 2, 3))),
             QStringLiteral("قاموس_كلمات_القرآن_20240708_010203.csv"));
    // The word, a colon and a line break precede the definition, which is copied unchanged, with
    // its line breaks and its "--" marker.
    QCOMPARE(dictionary_text::clipboard_text(QStringLiteral("كلمة"), QStringLiteral("سطر\n--ثان")),
             QStringLiteral("كلمة:\nسطر\n--ثان"));
}

void TestDictionaryText::letters()
{
    const QString letters = dictionary_text::letters();
    // size() counts UTF-16 units. Each letter must be a single precomposed character; an alef
    // followed by a separate hamza mark would count as two.
    QCOMPARE(letters.size(), 32);
    QVERIFY(!letters.contains(QChar(0x0627))); // no plain alef
    QCOMPARE(letters.front(), QChar(0x0623)); // alef with hamza above first
    // The hamza and the less common forms come after yeh, so this is a chosen order and not that
    // of the code points.
    QCOMPARE(letters.right(5), QStringLiteral("يءآىئ"));
}

void TestDictionaryText::line_styles_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<std::optional<LineStyle>>("style");
    // The dark theme's colours are the light ones lightened to read on its editors.
    const LineStyle blue{QStringLiteral("#1565C0"), {}, true};
    const LineStyle green{QStringLiteral("#2E7D32"), {}, true};
    const LineStyle red{QStringLiteral("#C62828"), {}, true};
    const LineStyle blue_dark{QStringLiteral("#4A96EB"), {}, true};
    const LineStyle green_dark{QStringLiteral("#3DA743"), {}, true};
    const LineStyle red_dark{QStringLiteral("#E27171"), {}, true};
    // The "--" style differs from the other three: its last flag is false, and in the light theme
    // it has a second colour.
    const LineStyle dash_dark{QStringLiteral("#DA7A42"), {}, false};
    const LineStyle dash_light{QStringLiteral("#9C2A00"), QStringLiteral("#FFF3E8"), false};
    // Left empty on purpose: it is the expected result for a line without a marker.
    const std::optional<LineStyle> plain;
    // Eight lines under two themes make 16 rows. The theme is part of the row name so that a
    // failure tells which of the two broke.
    for (const bool dark : {false, true}) {
        const QByteArray theme = dark ? "dark " : "light ";
        QTest::newRow(QByteArray(theme + "**").constData())
            << QStringLiteral("**عنوان") << dark << std::make_optional(dark ? blue_dark : blue);
        QTest::newRow(QByteArray(theme + "##").constData())
            << QStringLiteral("## قسم") << dark << std::make_optional(dark ? green_dark : green);
        // The marker alone is enough; no text has to follow it.
        QTest::newRow(QByteArray(theme + "!!").constData())
            << QStringLiteral("!!") << dark << std::make_optional(dark ? red_dark : red);
        QTest::newRow(QByteArray(theme + "--").constData())
            << QStringLiteral("--ملاحظة") << dark
            << std::make_optional(dark ? dash_dark : dash_light);
        // One star is ordinary text, as a marker takes two characters.
        QTest::newRow(QByteArray(theme + "single star").constData())
            << QStringLiteral("*نص") << dark << plain;
        // The marker must be the very first thing on the line; even one space before it makes the
        // line plain.
        QTest::newRow(QByteArray(theme + "marker later").constData())
            << QStringLiteral(" **نص") << dark << plain;
        // Two different marker characters do not add up to a marker.
        QTest::newRow(QByteArray(theme + "mixed").constData())
            << QStringLiteral("*#نص") << dark << plain;
        QTest::newRow(QByteArray(theme + "empty").constData()) << QString() << dark << plain;
    }
}

void TestDictionaryText::line_styles()
{
    QFETCH(QString, line);
    QFETCH(bool, dark);
    QFETCH(std::optional<LineStyle>, style);
    QCOMPARE(definition_markers::style_of_line(line, dark), style);
}

void TestDictionaryText::notes_texts()
{
    QCOMPARE(notes_manager_text::row_text(QStringLiteral("البقرة"), 255),
             QStringLiteral("البقرة - الآية 255"));
    QCOMPARE(notes_manager_text::verse_text(QStringLiteral("ٱللَّهُ"), QStringLiteral("البقرة"), 255),
             QStringLiteral("ٱللَّهُ (البقرة 255)"));
    // Without a verse text the reference stands alone, with no space left in front of it.
    QCOMPARE(notes_manager_text::verse_text(std::nullopt, QStringLiteral("البقرة"), 999),
             QStringLiteral("(البقرة 999)"));
}

// The noun follows Arabic number agreement: dual for 2, plural for 3 to 10, singular from 11.
// Above 100 the last two digits decide, so 103 goes by 3 and is plural, and 111 goes by 11 and is
// singular. 102 is no dual but singular.
void TestDictionaryText::notes_noun_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("noun");
    QTest::newRow("2: dual") << 2 << QStringLiteral("ملاحظتان");
    QTest::newRow("3: plural") << 3 << QStringLiteral("ملاحظات");
    QTest::newRow("10: plural") << 10 << QStringLiteral("ملاحظات");
    QTest::newRow("11: singular") << 11 << QStringLiteral("ملاحظة");
    QTest::newRow("99: singular") << 99 << QStringLiteral("ملاحظة");
    QTest::newRow("100: singular") << 100 << QStringLiteral("ملاحظة");
    QTest::newRow("102: singular") << 102 << QStringLiteral("ملاحظة");
    QTest::newRow("103: plural") << 103 << QStringLiteral("ملاحظات");
    QTest::newRow("111: singular") << 111 << QStringLiteral("ملاحظة");
}

void TestDictionaryText::notes_noun()
{
    QFETCH(int, count);
    QFETCH(QString, noun);
    QCOMPARE(notes_manager_text::notes_noun(count), noun);
    // Just the start of the notice is compared, so the wording after the count and noun can change
    // without touching this table.
    QVERIFY(notes_manager_text::several_notes_notice(count, QStringLiteral("Ctrl+Alt+N"))
                .startsWith(QStringLiteral("لهذه الآية %1 %2…").arg(count).arg(noun)));
}

// "toolkit" is the text as the toolkit converted it; "sent" holds the raw bytes, or nothing if
// there are none to consult. The sent bytes are used when their part before the first NUL agrees
// with the toolkit's text.
void TestDictionaryText::pasted_text_data()
{
    const QString nul(QChar(0));
    QTest::addColumn<QString>("toolkit");
    QTest::addColumn<std::optional<QByteArray>>("sent");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("plain text") << QStringLiteral("نص") << std::optional<QByteArray>()
                                << QStringLiteral("نص");
    // NULs at the start, doubled in the middle and at the end all go, without cutting the text at
    // the first one.
    QTest::newRow("NULs dropped, the rest kept")
        << QString(nul + QStringLiteral("ab") + nul + nul + QStringLiteral("cd") + nul)
        << std::optional<QByteArray>() << QStringLiteral("abcd");
    // The length 6 is given because the constructor would otherwise stop at the NUL. The bytes are
    // a, b, NUL, c and the pair D8 AF, which is UTF-8 for U+062F, so the result also proves the
    // decoding.
    QTest::newRow("cut at the NUL by the toolkit: the sent bytes win")
        << QStringLiteral("ab") << std::optional<QByteArray>(QByteArray("ab\0c\xd8\xaf", 6))
        << QStringLiteral("abcد");
    // Before the NUL these bytes read "xy", not "ab", so they belong to other contents and the
    // toolkit's text is kept.
    QTest::newRow("sent bytes of another text are not used")
        << QStringLiteral("ab") << std::optional<QByteArray>(QByteArray("xy\0z", 4))
        << QStringLiteral("ab");
    // An empty byte array is not the same as no value, but it leads to the same result: the
    // toolkit's text.
    QTest::newRow("nothing sent after all")
        << QStringLiteral("ab") << std::optional<QByteArray>(QByteArray()) << QStringLiteral("ab");
}

void TestDictionaryText::pasted_text()
{
    QFETCH(QString, toolkit);
    QFETCH(std::optional<QByteArray>, sent);
    QFETCH(QString, pasted);
    // The leading :: is needed because inside this class the plain name finds the test slot, which
    // takes no arguments.
    QCOMPARE(::pasted_text(toolkit, sent), pasted);
}

// Runs with a QCoreApplication alone, so these tests need no display and must not create widgets.
QTEST_GUILESS_MAIN(TestDictionaryText)
#include "test_dictionary_text.moc"
