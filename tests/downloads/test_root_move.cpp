/*
 * Exercises the rules and file work of moving a recitation root, first as pure decisions and then
 * on real folders. Three table-driven tests pass paths or sizes to refusal, action and followed
 * and touch no disk. The later tests build small trees in temporary folders, call move_folder, and
 * compare both its result and the bytes left on either side. Each test makes its own folders, so
 * no state passes between them and their order is free.
 */
#include "models/recitation/root_move.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using root_move::Action;
// QtTest keeps table cells by meta-type, so Action must be declared here, at global scope, before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(Action)

class TestRootMove : public QObject
{
    Q_OBJECT
    static void write(const QString &path, const QByteArray &bytes)
    {
        // Opening a QFile for writing does not create missing parent folders.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A failed check returns from this helper only; the calling test is marked as failed but
        // runs on.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // The marker keeps a missing file apart from an empty one, which would read as an empty
        // array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

private slots:
    void refusal_data()
    {
        // QtTest runs refusal once per row added here; the column names must match those in
        // QFETCH.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message"); // empty: the move may go on
        QTest::newRow("elsewhere") << "/d/audio"
                                   << "/e/recitations" << QString();
        // "/d/audio2" begins with the text "/d/audio" but is not inside it, so a bare prefix
        // comparison would refuse this valid move.
        QTest::newRow("sibling with a common prefix") << "/d/audio"
                                                      << "/d/audio2" << QString();
        QTest::newRow("same") << "/d/audio"
                              << "/d/audio/"
                              << "already in";
        // "/d/x/../audio" reduces to "/d/audio", so paths have to be normalised before they are
        // compared.
        QTest::newRow("same after dots") << "/d/audio"
                                         << "/d/x/../audio"
                                         << "already in";
        QTest::newRow("inside the old root") << "/d/audio"
                                             << "/d/audio/sub"
                                             << "lies inside";
        QTest::newRow("around the old root") << "/d/audio"
                                             << "/d"
                                             << "lies inside";
        // The target is a single space, not an empty string: a blank path counts as no choice.
        QTest::newRow("none chosen") << "/d/audio"
                                     << " "
                                     << "No folder";
    }
    void refusal()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        const std::optional<QString> why = root_move::refusal(from, to);
        if (message.isEmpty())
            QVERIFY2(!why, qPrintable(why.value_or(QString())));
        else
            QVERIFY(why && why->contains(message));
    }

    void action_data()
    {
        QTest::addColumn<qint64>("source");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<Action>("expected");
        // Sizes are in bytes, and -1 stands for a target that does not exist. The casts matter
        // because a cell's type must match its column's.
        QTest::newRow("nothing there") << qint64(10) << qint64(-1) << Action::Move;
        QTest::newRow("empty file there") << qint64(10) << qint64(0) << Action::Replace;
        QTest::newRow("a file there") << qint64(10) << qint64(7) << Action::KeepBoth;
        // An empty source is skipped even when the target is free, so the source's size decides
        // before the target's does.
        QTest::newRow("empty source") << qint64(0) << qint64(-1) << Action::Skip;
        QTest::newRow("empty source, file there") << qint64(0) << qint64(7) << Action::Skip;
    }
    void action()
    {
        QFETCH(qint64, source);
        QFETCH(qint64, target);
        QFETCH(Action, expected);
        QCOMPARE(root_move::action(source, target), expected);
    }

    void followed_data()
    {
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a reciter of the root") << "/d/audio/A_64kbps"
                                               << "/e/r/A_64kbps";
        QTest::newRow("the root itself") << "/d/audio"
                                         << "/e/r";
        QTest::newRow("elsewhere") << "/home/x/mp3"
                                   << "/home/x/mp3";
        // As with refusal, the match must end at a path separator; otherwise this folder would be
        // rewritten to "/e/r2/A".
        QTest::newRow("common prefix only") << "/d/audio2/A"
                                            << "/d/audio2/A";
        QTest::newRow("none") << ""
                              << "";
    }
    void followed()
    {
        QFETCH(QString, audio);
        QFETCH(QString, expected);
        // The old and new roots are fixed for all rows: "/d/audio/A_64kbps" swaps its leading
        // "/d/audio" for "/e/r" and keeps the rest.
        QCOMPARE(root_move::followed(audio, QStringLiteral("/d/audio"), QStringLiteral("/e/r")),
                 expected);
    }

    // Into a folder the target has already: new files move, an empty one is replaced, a file
    // of its own is kept and the source's copy stays; a folder the target lacks moves whole.
    void move_folder()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a/R")),
                      b = dir.filePath(QStringLiteral("b/R"));
        write(a + QStringLiteral("/001001.mp3"), "new");
        write(a + QStringLiteral("/001002.mp3"), "full");
        write(a + QStringLiteral("/001003.mp3"), "mine");
        write(b + QStringLiteral("/001002.mp3"), "");
        write(b + QStringLiteral("/001003.mp3"), "theirs");
        const root_move::Result r = root_move::move_folder(a, b);
        // 001001 is new and 001002 replaces an empty file, so both count as moved; 001003 has
        // content on both sides and is reported in kept by its source path.
        QCOMPARE(r.moved, 2);
        QCOMPARE(r.kept, QStringList{a + QStringLiteral("/001003.mp3")});
        QVERIFY(r.failed.isEmpty());
        QCOMPARE(read(b + QStringLiteral("/001001.mp3")), QByteArray("new"));
        QCOMPARE(read(b + QStringLiteral("/001002.mp3")), QByteArray("full"));
        QCOMPARE(read(b + QStringLiteral("/001003.mp3")), QByteArray("theirs"));
        QCOMPARE(read(a + QStringLiteral("/001003.mp3")), QByteArray("mine"));
        QVERIFY(!QFileInfo::exists(a + QStringLiteral("/001001.mp3")));

        // The parent "c/deeper" does not exist yet, so the move has to create it.
        const QString c = dir.filePath(QStringLiteral("c/deeper/R"));
        const root_move::Result whole = root_move::move_folder(b, c);
        // After the first move b holds three files: the two that arrived and its own 001003.
        QCOMPARE(whole.moved, 3);
        QVERIFY(!QFileInfo::exists(b));
        QCOMPARE(read(c + QStringLiteral("/001003.mp3")), QByteArray("theirs"));
        QCOMPARE(root_move::move_folder(b, c).moved, 0); // nothing left to move
    }

    // Across file systems (memory to disk, when this machine has both) the files are copied then
    // removed, whole.
    void move_across_file_systems()
    {
        QTemporaryDir disk;
        QTemporaryDir memory(QStringLiteral("/dev/shm/root_move-XXXXXX"));
        struct stat a = {}, b = {};
        // The device numbers are compared only once both stat calls have succeeded. On a single
        // device a plain rename would do, and the copying path would go untested.
        if (!memory.isValid() || stat(QFile::encodeName(disk.path()).constData(), &a) != 0
            || stat(QFile::encodeName(memory.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
            QSKIP("no second file system here");
        const QString from = memory.filePath(QStringLiteral("R"));
        const QString to = disk.filePath(QStringLiteral("R"));
        // A body this long would expose a copy that was cut short.
        write(from + QStringLiteral("/001001.mp3"), QByteArray(100000, 'x'));
        write(from + QStringLiteral("/001002.mp3"), "y");
        const root_move::Result r = root_move::move_folder(from, to);
        QCOMPARE(r.moved, 2);
        QVERIFY(r.failed.isEmpty());
        QCOMPARE(read(to + QStringLiteral("/001001.mp3")), QByteArray(100000, 'x'));
        QVERIFY(!QFileInfo::exists(from));
    }

    // A target that cannot be made leaves every source file where it was, and says which.
    void failure_keeps_the_source()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a/R"));
        write(a + QStringLiteral("/001001.mp3"), "x");
        // A regular file in the parent's place makes the target impossible to create whatever the
        // user's permissions, even for root.
        write(dir.filePath(QStringLiteral("blocker")), "a file, not a folder");
        const root_move::Result r
            = root_move::move_folder(a, dir.filePath(QStringLiteral("blocker/R")));
        QCOMPARE(r.moved, 0);
        QCOMPARE(r.failed, QStringList{a + QStringLiteral("/001001.mp3")});
        QCOMPARE(read(a + QStringLiteral("/001001.mp3")), QByteArray("x"));
    }
};

QTEST_MAIN(TestRootMove)
#include "test_root_move.moc"
