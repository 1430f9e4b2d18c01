#pragma once

#include "models/database/db_manager.h"
#include "models/resource_layout.h"
#include "views/main_window.h"
#include "views/user_prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Keeps every test away from the real user's settings and files: the settings and data folders
// point into a temporary folder before the first settings object exists, and the standard
// folders are in test mode.
inline void isolate_user_files(const QString &folder)
{
    qputenv("HOME", QFile::encodeName(folder));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder + QStringLiteral("/data")));
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("KAVRON"));
    QCoreApplication::setApplicationName(QStringLiteral("Nurvelo"));
    UserPrompt::set_test_mode(true);
}

inline void clear_settings()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KAVRON"),
                    QStringLiteral("Nurvelo"));
    store.clear();
    store.sync();
}

// A three-surah text in a temporary application tree, and a data folder for the store.
//   surah 1: 7 verses; 1:1 and 1:5 hold "الله"
//   surah 2: 60 verses, "آية n من البقرة"; 2:3 and 2:10 hold "الله"
//   surah 3: 3 verses
class UiFixture
{
public:
    UiFixture() { build(); }
    // The same tree in a folder of the caller's (another process's fixture, for one).
    explicit UiFixture(const QString &root) : m_root(root) { build(); }

    QString root() const { return m_root.isEmpty() ? m_dir.path() : m_root; }
    QString data_folder() const { return root() + QStringLiteral("/store"); }
    ResourceLayout layout() const { return ResourceLayout::development_at(root()); }
    MainWindow::Setup setup() const { return {layout(), data_folder()}; }

private:
    void build()
    {
        const QString text = root() + QStringLiteral("/resources/quran_text/");
        QDir().mkpath(text);
        QDir().mkpath(root() + QStringLiteral("/models"));
        write(text + QStringLiteral("chapters.txt"), QStringLiteral("الفاتحة\nالبقرة\nآل عمران\n"));
        QString uthmani;
        QString simplified;
        const auto verse = [&](int surah, int ayah, const QString &body) {
            const QString line = QStringLiteral("%1|%2|%3\n").arg(surah).arg(ayah).arg(body);
            uthmani += line;
            simplified += line;
        };
        for (int ayah = 1; ayah <= 7; ++ayah)
            verse(1, ayah,
                  ayah == 1 || ayah == 5 ? QStringLiteral("بسم الله الرحمن الرحيم %1").arg(ayah)
                                         : QStringLiteral("الحمد لرب العالمين %1").arg(ayah));
        for (int ayah = 1; ayah <= 60; ++ayah)
            verse(2, ayah,
                  ayah == 3 || ayah == 10 ? QStringLiteral("آية %1 فيها الله").arg(ayah)
                                          : QStringLiteral("آية %1 من البقرة").arg(ayah));
        for (int ayah = 1; ayah <= 3; ++ayah)
            verse(3, ayah, QStringLiteral("قل هو %1").arg(ayah));
        write(text + QStringLiteral("uthmani.txt"), uthmani);
        write(text + QStringLiteral("simplified.txt"), simplified);
        QDir().mkpath(data_folder());
    }

public:
    // Makes a group of its own active, holding exactly the given verses (the store's default
    // group keeps its seeded verses, which this text does not have).
    void set_pinned(const QVector<QPair<int, int>> &verses) const
    {
        DbManager db(data_folder());
        std::optional<qint64> group = db.create_pinned_group(QStringLiteral("fixture"));
        if (!group) {
            for (const PinnedGroupRecord &record : db.get_pinned_groups()) {
                if (record.name == QStringLiteral("fixture"))
                    group = record.id;
            }
        }
        db.set_active_group(*group);
        for (const PinnedVerseRecord &pinned : db.get_active_pinned_verses())
            db.remove_pinned_verse(pinned.surah, pinned.ayah);
        for (const auto &verse : verses)
            db.add_pinned_verse(verse.first, verse.second);
    }

    static void write(const QString &path, const QString &content)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content.toUtf8());
    }

private:
    QTemporaryDir m_dir;
    QString m_root;
};

// The fixture for the next window test: default settings, prompts answered by the test, and no
// pinned verses on top of the lists.
inline std::unique_ptr<UiFixture> fresh_window_fixture()
{
    clear_settings();
    UserPrompt::set_test_mode(true);
    auto fixture = std::make_unique<UiFixture>();
    fixture->set_pinned({});
    return fixture;
}

// A window on the fixture, 900×700, shown and with its first list; none when it never gets
// there.
inline std::unique_ptr<MainWindow> open_fixture_window(const UiFixture &fixture)
{
    auto window = std::make_unique<MainWindow>(fixture.setup());
    window->resize(900, 700);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())
        || !QTest::qWaitFor([&] { return window->listing().has_value(); }, 5000))
        return nullptr;
    return window;
}
