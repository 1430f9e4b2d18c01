/*
 * Checks the settings store against files in a temporary home: a value written through one
 * AppSettings object is read back through another, stored text is converted to the type asked for,
 * and the audio and last-used folders are compared with the platform's standard locations.
 * initTestCase redirects the user folders before any settings object exists, and init empties the
 * store before each test function and each data row, so no case sees what another one stored.
 */
#include "models/resource_layout.h"
#include "ui_fixture.h"
#include "utils/settings.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void instances_share_the_store();
    void typed_reads_data();
    void typed_reads();
    void audio_folder_is_created_once();
    void last_directory();
    void resource_path_is_under_the_tree();

private:
    // Lives as long as the test object, so the redirected folders exist through all test functions
    // and are deleted with it.
    QTemporaryDir m_home;
};

void TestSettings::initTestCase()
{
    isolate_user_files(m_home.path());
}

void TestSettings::init()
{
    clear_settings();
}

void TestSettings::instances_share_the_store()
{
    AppSettings a;
    AppSettings b;
    a.set(QStringLiteral("darkMode"), true);
    // b was built before the write, so this shows that an object already in use sees a change made
    // through another.
    QVERIFY(b.get_bool(QStringLiteral("darkMode")));
    QCOMPARE(b.get(QStringLiteral("missing"), 7).toInt(), 7);
    QVERIFY(!b.get(QStringLiteral("missing")).isValid());
}

void TestSettings::typed_reads_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("expected");

    const int b = int(AppSettings::Type::Bool);
    const int i = int(AppSettings::Type::Int);
    const int l = int(AppSettings::Type::List);
    QTest::newRow("text true is true") << QVariant(QStringLiteral("true")) << b << QVariant(true);
    QTest::newRow("text false is false")
        << QVariant(QStringLiteral("false")) << b << QVariant(false);
    QTest::newRow("number text") << QVariant(QStringLiteral("12")) << i << QVariant(12);
    // typed_reads passes -1 as the default, so a failed conversion shows up as exactly that value.
    QTest::newRow("not a number: default") << QVariant(QStringLiteral("big")) << i << QVariant(-1);
    QTest::newRow("one text is a list")
        << QVariant(QStringLiteral("الله")) << l << QVariant(QStringList{QStringLiteral("الله")});
}

void TestSettings::typed_reads()
{
    QFETCH(QVariant, stored);
    QFETCH(int, type);
    QFETCH(QVariant, expected);
    AppSettings settings;
    settings.set(QStringLiteral("key"), stored);
    // A fresh store reads the file as written, so the types are the store's, not ours.
    const QVariant read = AppSettings().value(QStringLiteral("key"), -1, AppSettings::Type(type));
    QCOMPARE(read, expected);
}

void TestSettings::audio_folder_is_created_once()
{
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::MusicLocation)
        + QStringLiteral("/Zerudan Mujawwad");
    // The folder is removed recursively further down, so it must first be shown to lie inside the
    // temporary home.
    QVERIFY(expected.startsWith(m_home.path()));
    // The folder must be absent here, or the isDir check below would not prove that
    // get_audio_directory made it.
    QVERIFY(!QFileInfo::exists(expected));
    QCOMPARE(get_audio_directory(), expected);
    QVERIFY(QFileInfo(expected).isDir());
    QCOMPARE(AppSettings().get(QStringLiteral("AudioDirectory")).toString(), expected);

    // A remembered folder that was deleted is handed back as it is.
    QVERIFY(QDir(expected).removeRecursively());
    QCOMPARE(AppSettings().get_audio_directory(), expected);
    QVERIFY(!QFileInfo::exists(expected));
    // Unlike the remembered path above, asking for the default folder creates it again.
    QCOMPARE(get_default_audio_directory(), expected);
    QVERIFY(QFileInfo::exists(expected));

    AppSettings().set_audio_directory(QStringLiteral("/music/elsewhere"));
    QCOMPARE(get_audio_directory(), QStringLiteral("/music/elsewhere"));
}

void TestSettings::last_directory()
{
    AppSettings settings;
    QCOMPARE(settings.get_last_directory(),
             QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    // Given a file's path, the setter keeps only its folder: /data/exports/courses.zip is read
    // back as /data/exports.
    settings.set_last_directory(QStringLiteral("/data/exports/courses.zip"));
    QCOMPARE(AppSettings().get_last_directory(), QStringLiteral("/data/exports"));
}

void TestSettings::resource_path_is_under_the_tree()
{
    const ResourceLayout layout = ResourceLayout::of_running_program();
    QCOMPARE(resource_path(QStringLiteral("icon.png")),
             layout.folder + QStringLiteral("/icon.png"));
    // Unlike the corpus's own rule, "../" is kept as written.
    QCOMPARE(resource_path(QStringLiteral("../x")), layout.folder + QStringLiteral("/../x"));
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
