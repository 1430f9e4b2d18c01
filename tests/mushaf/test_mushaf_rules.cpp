// The build-time rules that turn the package's mushaf lines into the program's file, run on the
// cached packages with one change at a time: the lines as they are convert to the file the build
// wrote, and a line missing, a verse number, a page, a word or a header out of place stops the
// conversion with where it is.
#include "mushaf_rules.h"

#include <QtTest>

namespace {

QStringList read_strings(const QString &path)
{
    return mushaf_rules::read_strings(read_file(path), path);
}

const QStringList &raw_lines()
{
    static const QStringList raw
        = read_strings(QStringLiteral(MUSHAF_PACKAGE "/package/data/hafs/raw.json"));
    return raw;
}

const QStringList &reference()
{
    static const QStringList text
        = read_strings(QStringLiteral(GHORAN_PACKAGE "/package/json/quran-text-hafs.json"));
    return text;
}

const QVector<Ref> &order()
{
    static const QVector<Ref> verses
        = read_order(QStringLiteral(NURVELO_TREE_ROOT "/resources/quran_text/uthmani.txt"));
    return verses;
}

// Where line `line` of page `page` lies in the package's list.
int raw_index(int page, int line)
{
    return page <= 2 ? (page - 1) * 8 + line - 1 : 16 + (page - 3) * 15 + line - 1;
}

QString convert(const QStringList &raw)
{
    try {
        mushaf_rules::convert(raw, order(), reference());
    } catch (const std::exception &e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

mushaf_rules::Line text_line(int page, int number, int letters)
{
    mushaf_rules::Line line;
    line.page = page;
    line.number = number;
    line.words.append({QString(letters, QChar(0x0628)), {1, 1}, true});
    return line;
}

mushaf_rules::Line header(int page, int number)
{
    mushaf_rules::Line line;
    line.page = page;
    line.number = number;
    line.kind = mushaf_rules::Kind::Header;
    line.words.append({QStringLiteral("سُورَةُ"), {}, false});
    return line;
}

} // namespace

class TestMushafRules : public QObject
{
    Q_OBJECT

private slots:
    void the_package_converts_to_the_built_file()
    {
        QFile built(QStringLiteral(NURVELO_TREE_ROOT "/resources/mushaf.txt"));
        QVERIFY(built.open(QIODevice::ReadOnly));
        const QStringList lines = mushaf_rules::convert(raw_lines(), order(), reference());
        QCOMPARE(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'),
                 QString::fromUtf8(built.readAll()));
        QCOMPARE(lines.first(), QStringLiteral("mushaf 604 9046"));
    }

    void refuses_damaged_lines_data()
    {
        QTest::addColumn<QString>("change"); // remove, replace, or move the last word down
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        const QString nbsp(QChar(0x00A0));
        QTest::newRow("a missing line")
            << "remove" << 50 << 3 << QString() << QString()
            << "the mushaf has 9045 lines, expected 9046: 8 on each of pages 1 and 2, 15 on each "
               "of the other 602 pages";
        QTest::newRow("a wrong verse number")
            << "replace" << 42 << 13 << nbsp + QStringLiteral("٢٥٥") << nbsp + QStringLiteral("٢٥٤")
            << "page 42, line 13: verse number 254 where 2:255 ends";
        QTest::newRow("a page that begins inside a verse")
            << "move" << 3 << 15 << QString() << QString() << "page 4 begins inside 2:16";
        QTest::newRow("a changed word")
            << "replace" << 42 << 13 << QStringLiteral("ٱلۡعَظِيمُ") << QStringLiteral("ٱلۡعَظِيمِ")
            << QStringLiteral("2:255, word 50: the mushaf has \"ٱلۡعَظِيمِ\", the reference text "
                              "\"ٱلۡعَظِيمُ\"");
        QTest::newRow("a lost word")
            << "replace" << 42 << 13 << QStringLiteral("وَهُوَ ") << QString()
            << "2:255 has 49 words in the mushaf, 50 in the reference text";
        QTest::newRow("a header inside a surah")
            << "replace" << 42 << 1 << QString() << QStringLiteral("سُورَةُ آلِ عِمۡرَانَ")
            << "page 42, line 1: a surah header in the middle of surah 2, at 2:253";
        QTest::newRow("a surah without its header")
            << "replace" << 50 << 1 << QStringLiteral("سُورَةُ ") << QStringLiteral("سورة")
            << "page 50, line 1: surah 3 begins without its header";
        // Written with escapes: the shadda comes before the fatha in both texts.
        const QString stem = QStringLiteral("\u0671\u062F\u0651\u064E\u0670\u0631\u064E\u0670");
        const QString above = QStringLiteral("\u0654\u062A\u064F\u0645\u06E1");
        const QString on_the_line = QStringLiteral("\u0621\u06E1\u062A\u064F\u0645\u06E1");
        const QString fa = QStringLiteral("\u0641\u064E");
        QTest::newRow("a known difference that is gone")
            << "replace" << 11 << 5 << stem + above << stem + on_the_line
            << QStringLiteral("the known difference at 2:72 (\"") + fa + stem + above
                + QStringLiteral("\" for \"") + fa + stem + on_the_line
                + QStringLiteral("\") no longer occurs; remove it from the table");
    }
    void refuses_damaged_lines()
    {
        QFETCH(QString, change);
        QFETCH(int, page);
        QFETCH(int, line);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QStringList raw = raw_lines();
        const int at = raw_index(page, line);
        if (change == QStringLiteral("remove")) {
            raw.removeAt(at);
        } else if (change == QStringLiteral("move")) {
            QStringList words = raw.at(at).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            raw[at + 1].prepend(words.takeLast() + QLatin1Char(' '));
            raw[at] = words.join(QLatin1Char(' '));
        } else if (from.isEmpty()) {
            raw[at] = to;
        } else {
            QCOMPARE(raw.at(at).count(from), 1);
            raw[at].replace(from, to);
        }
        QCOMPARE(convert(raw), message);
    }

    // Pages 1 and 2, headers and a surah's short closing line stand centred; a closing line
    // nearly as long as a full line, and a short line that does not close a surah, are justified.
    void centres_the_short_closing_lines()
    {
        QVector<mushaf_rules::Line> lines;
        lines << text_line(1, 8, 10) << text_line(3, 1, 40) << text_line(3, 2, 40)
              << text_line(3, 3, 20) << text_line(3, 4, 29) << header(3, 5) << text_line(3, 6, 40)
              << text_line(3, 7, 31) << header(3, 8) << text_line(3, 9, 10);
        mushaf_rules::mark_centred(lines);
        QList<bool> centred;
        for (const mushaf_rules::Line &line : lines)
            centred << line.centred;
        QCOMPARE(centred,
                 (QList<bool>{true, false, false, false, true, true, false, false, true, true}));
    }
};

QTEST_GUILESS_MAIN(TestMushafRules)
#include "test_mushaf_rules.moc"
