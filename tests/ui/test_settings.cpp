/*
 * Exercises AppSettings and the path helpers built on it against real files under a temporary
 * home. User locations are redirected once at the start, and the store is emptied before each
 * test, so a value left by one test cannot satisfy the next. Several tests write through one
 * AppSettings object and read through another, because what matters is the shared store and not
 * the object. The last two tests put the settings file on a small disk, fill the disk and follow
 * how a failed write is told, first through the report callback and then in the window's status
 * line.
 */
#include "../store/small_disk.h"
#include "models/resource_layout.h"
#include "ui_fixture.h"
#include "utils/settings.h"
#include "views/main_window.h"

#include <QDir>
#include <QLabel>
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
    void unwritable_settings_are_told_once();
    void window_says_once_that_settings_are_not_kept();

private:
    QTemporaryDir m_home;
};

void TestSettings::initTestCase()
{
    // This has to run before a test asks for a setting or a standard folder.
    // audio_folder_is_created_once depends on it and checks that the music folder lies under
    // m_home.
    isolate_user_files(m_home.path());
}

void TestSettings::init()
{
    // QtTest calls init() before each data row too, so every row of typed_reads starts from a
    // cleared store.
    clear_settings();
}

void TestSettings::instances_share_the_store()
{
    AppSettings a;
    AppSettings b;
    a.set(QStringLiteral("darkMode"), true);
    // b was made before the write, so reading true here shows that it does not work from a copy
    // taken when it was constructed.
    QVERIFY(b.get_bool(QStringLiteral("darkMode")));
    QCOMPARE(b.get(QStringLiteral("missing"), 7).toInt(), 7);
    QVERIFY(!b.get(QStringLiteral("missing")).isValid());
}

void TestSettings::typed_reads_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("expected");

    // The enum travels as an int so that it needs no metatype of its own; typed_reads() casts it
    // back.
    const int b = int(AppSettings::Type::Bool);
    const int i = int(AppSettings::Type::Int);
    const int l = int(AppSettings::Type::List);
    QTest::newRow("text true is true") << QVariant(QStringLiteral("true")) << b << QVariant(true);
    QTest::newRow("text false is false")
        << QVariant(QStringLiteral("false")) << b << QVariant(false);
    QTest::newRow("number text") << QVariant(QStringLiteral("12")) << i << QVariant(12);
    // The -1 is the default that typed_reads() passes to value(). A plain toInt() on "big" would
    // give 0 instead.
    QTest::newRow("not a number: default") << QVariant(QStringLiteral("big")) << i << QVariant(-1);
    // QSettings reads a list of one element back from its file as plain text, so a List read has
    // to wrap a single string.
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
    // A failed check returns from the test, so the recursive removal further down is not reached
    // with a folder outside the temporary home.
    QVERIFY(expected.startsWith(m_home.path()));
    QVERIFY(!QFileInfo::exists(expected));
    QCOMPARE(get_audio_directory(), expected);
    QVERIFY(QFileInfo(expected).isDir());
    QCOMPARE(AppSettings().get(QStringLiteral("AudioDirectory")).toString(), expected);

    // A remembered folder that was deleted is handed back as it is.
    QVERIFY(QDir(expected).removeRecursively());
    QCOMPARE(AppSettings().get_audio_directory(), expected);
    QVERIFY(!QFileInfo::exists(expected));
    // Asking for the default folder makes it again, unlike the read of the remembered folder just
    // above.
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
    // A file path goes in and its folder comes out: "/data/exports/courses.zip" is remembered as
    // "/data/exports".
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

namespace {

// The settings file in `folder` for as long as it lives.
struct SettingsIn
{
    // QSettings::setPath() does not affect QSettings objects that already exist, so this must
    // stand before the settings or the window meant to use the folder.
    explicit SettingsIn(const QString &folder)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    }
    ~SettingsIn()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
};

} // namespace

void TestSettings::unwritable_settings_are_told_once()
{
    SmallDisk disk(256);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    // Declared after the disk and so destroyed before it: the settings path is switched back while
    // the disk is still there.
    const SettingsIn settings(disk.path());
    QStringList told;
    AppSettings::set_failure_report([&](const QString &file) { told << file; });
    AppSettings().set(QStringLiteral("fontSize"), 14);
    QVERIFY(told.isEmpty());

    disk.fill();
    {
        // Left for Qt to write; written at the latest when the object goes.
        AppSettings later;
        later.set_soon(QStringLiteral("searchHistory"), QStringList{QStringLiteral("نور")});
    }
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(disk.path()), qPrintable(told.first()));
    // This write fails as well, yet the count stays at 1: a run of failures is told once.
    AppSettings().set(QStringLiteral("darkMode"), true);
    QCOMPARE(told.size(), 1);
    AppSettings::set_failure_report({});
}

void TestSettings::window_says_once_that_settings_are_not_kept()
{
    SmallDisk disk(512);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    const SettingsIn settings(disk.path());
    // A write that succeeds ends what earlier failures told.
    AppSettings().set(QStringLiteral("fontSize"), 14);
    const std::unique_ptr<UiFixture> fixture = fresh_window_fixture();
    const std::unique_ptr<MainWindow> window = open_fixture_window(*fixture);
    QVERIFY(window);
    // The text ends at the folder, so what follows it in the label is not compared.
    const QString warning = QStringLiteral("The settings cannot be written to %1")
                                .arg(QDir(disk.path()).filePath(QStringLiteral("KAVRON")));
    QVERIFY(!window->result_count_label()->text().startsWith(warning));

    disk.fill();
    window->update_theme_style(true);
    QVERIFY2(window->result_count_label()->text().startsWith(warning),
             qPrintable(window->result_count_label()->text()));
    // With the first warning taken off the status line, a second one would show if the next failed
    // write told it again.
    window->revert_status_message();
    window->update_theme_style(false);
    QVERIFY(!window->result_count_label()->text().startsWith(warning));
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
