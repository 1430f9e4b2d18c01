// Which resource folder a program finds from the folder its executable lies in: the installed
// one beside it, the development tree it sits in, or, for an installation that lost its text,
// still its own folder (so the missing file is named rather than another tree's text used).
#include "models/resource_layout.h"

#include <QtTest>

class TestResourceLayout : public QObject
{
    Q_OBJECT

private slots:
    void of_program_in_data();
    void of_program_in();
};

void TestResourceLayout::of_program_in_data()
{
    QTest::addColumn<QStringList>("files"); // created under a temporary folder
    QTest::addColumn<QString>("program_folder");
    QTest::addColumn<QString>("expected_folder"); // relative to the temporary folder, or "build"
    QTest::addColumn<bool>("installed");

    const QString text = QStringLiteral("resources/quran_text/chapters.txt");
    QTest::newRow("installed prefix")
        << QStringList{QStringLiteral("usr/bin/nurvelo"),
                       QStringLiteral("usr/share/nurvelo/") + text}
        << QStringLiteral("usr/bin") << QStringLiteral("usr/share/nurvelo") << true;
    QTest::newRow("development tree")
        << QStringList{QStringLiteral("tree/bin/nurvelo"), QStringLiteral("tree/") + text}
        << QStringLiteral("tree/bin") << QStringLiteral("tree") << false;
    QTest::newRow("installed wins over a tree around it")
        << QStringList{QStringLiteral("opt/share/nurvelo/") + text, QStringLiteral("opt/") + text}
        << QStringLiteral("opt/bin") << QStringLiteral("opt/share/nurvelo") << true;
    QTest::newRow("installation without its text")
        << QStringList{QStringLiteral("usr/bin/nurvelo"),
                       QStringLiteral("usr/share/nurvelo/icon.png")}
        << QStringLiteral("usr/bin") << QStringLiteral("usr/share/nurvelo") << true;
    QTest::newRow("nothing near the program")
        << QStringList{QStringLiteral("elsewhere/bin/nurvelo")} << QStringLiteral("elsewhere/bin")
        << QStringLiteral("build") << false;
}

void TestResourceLayout::of_program_in()
{
    QFETCH(QStringList, files);
    QFETCH(QString, program_folder);
    QFETCH(QString, expected_folder);
    QFETCH(bool, installed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(dir.filePath(program_folder)));

    const ResourceLayout layout = ResourceLayout::of_program_in(dir.filePath(program_folder));
    const QString expected = expected_folder == QStringLiteral("build")
        ? QDir::cleanPath(QStringLiteral(NURVELO_TREE_ROOT))
        : QDir::cleanPath(dir.filePath(expected_folder));
    QCOMPARE(layout.folder, expected);
    QCOMPARE(layout.installed, installed);
}

QTEST_APPLESS_MAIN(TestResourceLayout)
#include "test_resource_layout.moc"
