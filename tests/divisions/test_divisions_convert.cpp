// The build-time conversion of the divisions package, run on the cached package with one change
// at a time: an entry written as a tuple is read, and a list that is missing, short, out of line
// with the text or with the other lists stops the build with what is wrong.
#include "../engine/fixture_corpus.h"

#include <QtTest>

namespace {

// Begins with a slash because it is appended to a directory path, that of the cached package as
// well as that of the temporary copy.
const QString kLists = QStringLiteral("/package/src/lists/HafsLists.ts");

// A file that cannot be opened reads as an empty string. For the lists this surfaces in the count
// check, since the text to replace is then found 0 times.
QString read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString line_starting(const QString &text, const QString &start)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(start))
            return line;
    }
    return {};
}

} // namespace

class TestDivisionsConvert : public QObject
{
    Q_OBJECT

private slots:
    void converts_or_refuses_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message"); // empty: the conversion succeeds
        const QString file = QStringLiteral("package/src/lists/HafsLists.ts: ");
        QTest::newRow("a sajdah as a tuple") << "1160, 1722" << "[1160, \"recommended\"], 1722" << QString();
        QTest::newRow("a missing list") << "export const ManzilList" << "export const ManzilLists"
                                        << "package/src/lists/HafsLists.ts holds no list ManzilList";
        QTest::newRow("a page short") << "6208, 6222, 6237" << "6208, 6237"
                                      << file + "the list PageList holds 603 entries, expected 604";
        QTest::newRow("a surah's verses") << "[8, 286, 87, 40" << "[8, 285, 87, 40"
                                          << file + "surah 2 has 285 verses in SurahList, 286 in the text";
        QTest::newRow("a juz off its hizb") << "0, 1, 149, 260" << "0, 1, 150, 260"
                                            << file + "juz 2 begins at verse 150, but hizb 3 at verse 149";
        QTest::newRow("a ruku count") << "[1, 7, 5, 1," << "[1, 7, 5, 2,"
                                      << file + "surah 1 holds 1 rukus in RukuList, 2 in SurahList";
        QTest::newRow("not a number") << "0, 1, 149, 260" << "0, 1, 149, x260"
                                      << file + "the list JuzList holds \"x260\", which is not a number";
    }
    void converts_or_refuses()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QString lists = read(QStringLiteral(DIVISIONS_PACKAGE) + kLists);
        QVERIFY2(lists.count(from) == 1, qPrintable(from));
        lists.replace(from, to);

        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("package/src/lists")));
        FixtureCorpus::write(dir.path() + kLists, lists);
        QProcess tool;
        tool.start(QStringLiteral(DIVISIONS_CONVERT),
                   {dir.path(), QStringLiteral(NURVELO_TREE_ROOT "/resources/quran_text/uthmani.txt"),
                    QStringLiteral(NURVELO_TREE_ROOT "/resources/mushaf.txt"),
                    dir.filePath(QStringLiteral("divisions.txt"))});
        QVERIFY(tool.waitForFinished(60000));
        const QString error = QString::fromUtf8(tool.readAllStandardError());
        if (message.isEmpty()) {
            QCOMPARE(error, QString());
            QCOMPARE(tool.exitCode(), 0);
            // The same file as the build's, which read the plain numbers.
            QCOMPARE(read(dir.filePath(QStringLiteral("divisions.txt"))),
                     read(QStringLiteral(NURVELO_TREE_ROOT "/resources/divisions.txt")));
            QCOMPARE(line_starting(read(dir.filePath(QStringLiteral("divisions.txt"))),
                                   QStringLiteral("sajdah ")),
                     QStringLiteral("sajdah 1160 1722 1951 2138 2308 2613 2672 2915 3185 3518 "
                                    "3994 4256 4846 5905 6125"));
        } else {
            QCOMPARE(tool.exitCode(), 1);
            QCOMPARE(error, QStringLiteral("divisions_convert: ") + message + QLatin1Char('\n'));
            QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("divisions.txt"))));
        }
    }
};

QTEST_GUILESS_MAIN(TestDivisionsConvert)
#include "test_divisions_convert.moc"
