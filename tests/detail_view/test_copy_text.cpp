#include "models/copy_text.h"

#include <QHash>
#include <QTest>

namespace {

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

QString chapter(int surah)
{
    static const QHash<int, QString> names{{1, QStringLiteral("الفاتحة")},
                                           {2, QStringLiteral("البقرة")}};
    return names.value(surah);
}

} // namespace

class TestCopyText : public QObject
{
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void strip_span_tags_keeps_other_markup();
};

void TestCopyText::build_data()
{
    QTest::addColumn<VerseResults>("rows");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected");

    const QString highlighted = QStringLiteral(
        "بسم <span style=\"background-color: #FFEB3B; color: #000;\">الله</span> الرحمن");
    const QString note_marker = QStringLiteral("<span style='font-size:32px;'>•</span> ");

    QTest::newRow("nothing") << VerseResults{} << QStringLiteral("simplified") << QString();
    QTest::newRow("one verse") << VerseResults{row(1, 3, QStringLiteral("نص ثالث"))}
                               << QStringLiteral("simplified")
                               << QStringLiteral("﴿نص ثالث﴾ (الفاتحة 3)");
    QTest::newRow("run of three in any order")
        << VerseResults{row(1, 3, QStringLiteral("ج")), row(1, 1, QStringLiteral("أ")),
                        row(1, 2, QStringLiteral("ب"))}
        << QStringLiteral("simplified")
        << QStringLiteral("﴿أ (1)•  ب (2)•  ج (3)• ﴾ (الفاتحة الآيات 1-3)");
    QTest::newRow("gap gives single verses")
        << VerseResults{row(2, 7, QStringLiteral("سابعة")), row(2, 5, QStringLiteral("خامسة"))}
        << QStringLiteral("simplified") << QStringLiteral("﴿خامسة﴾ (البقرة 5)\n﴿سابعة﴾ (البقرة 7)");
    QTest::newRow("lower surah first, runs do not cross surahs")
        << VerseResults{row(2, 1, QStringLiteral("ب1")), row(2, 2, QStringLiteral("ب2")),
                        row(1, 7, QStringLiteral("ف7"))}
        << QStringLiteral("simplified")
        << QStringLiteral("﴿ف7﴾ (الفاتحة 7)\n﴿ب1 (1)•  ب2 (2)• ﴾ (البقرة الآيات 1-2)");
    QTest::newRow("highlight spans removed")
        << VerseResults{row(1, 1, highlighted)} << QStringLiteral("simplified")
        << QStringLiteral("﴿بسم الله الرحمن﴾ (الفاتحة 1)");
    QTest::newRow("note bullet stays in front")
        << VerseResults{row(2, 5, note_marker + QStringLiteral("خامسة"))}
        << QStringLiteral("simplified") << QStringLiteral("﴿• خامسة﴾ (البقرة 5)");
    QTest::newRow("pinned copy and its row form two runs")
        << VerseResults{row(2, 5, QStringLiteral("خ"), {}, true), row(2, 4, QStringLiteral("د")),
                        row(2, 5, QStringLiteral("خ")), row(2, 6, QStringLiteral("و"))}
        << QStringLiteral("simplified")
        << QStringLiteral("﴿د (4)•  خ (5)• ﴾ (البقرة الآيات 4-5)\n"
                          "﴿خ (5)•  و (6)• ﴾ (البقرة الآيات 5-6)");
    QTest::newRow("uthmani text") << VerseResults{row(1, 2, QStringLiteral("simple"),
                                                      QStringLiteral("ٱلْحَمْدُ"))}
                                  << QStringLiteral("uthmani")
                                  << QStringLiteral("﴿ٱلْحَمْدُ﴾ (الفاتحة 2)");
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
    QVERIFY(!text.contains(QStringLiteral("<span")));
}

void TestCopyText::strip_span_tags_keeps_other_markup()
{
    QCOMPARE(copy_text::strip_span_tags(
                 QStringLiteral("<b>a</b> <SPAN class=\"x\">b</Span > <span>c</span><br/>")),
             QStringLiteral("<b>a</b> b c<br/>"));
}

QTEST_APPLESS_MAIN(TestCopyText)
#include "test_copy_text.moc"
