#pragma once

#include "models/database/db_manager.h"
#include "models/search_engine.h"
#include "../ui/ui_fixture.h"
#include "views/user_prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

// A two-surah text in a temporary application tree and a store beside it.
//   surah 1 "الفاتحة": 7 verses "الحمد n" (uthmani "ٱلْحَمْدُ n")
//   surah 2 "البقرة": 200 verses "آية n من البقرة" (uthmani "ءَايَة n")
class DetailFixture
{
public:
    DetailFixture()
    {
        const QString text = m_dir.path() + QStringLiteral("/resources/quran_text/");
        QDir().mkpath(text);
        QDir().mkpath(m_dir.path() + QStringLiteral("/models"));
        QDir().mkpath(data_folder());
        UiFixture::write(text + QStringLiteral("chapters.txt"), QStringLiteral("الفاتحة\nالبقرة\n"));
        QString uthmani;
        QString simplified;
        for (int ayah = 1; ayah <= 7; ++ayah) {
            simplified += QStringLiteral("1|%1|الحمد %1\n").arg(ayah);
            uthmani += QStringLiteral("1|%1|ٱلْحَمْدُ %1\n").arg(ayah);
        }
        for (int ayah = 1; ayah <= 200; ++ayah) {
            simplified += QStringLiteral("2|%1|آية %1 من البقرة\n").arg(ayah);
            uthmani += QStringLiteral("2|%1|ءَايَة %1\n").arg(ayah);
        }
        UiFixture::write(text + QStringLiteral("uthmani.txt"), uthmani);
        UiFixture::write(text + QStringLiteral("simplified.txt"), simplified);
        engine = std::make_unique<SearchEngine>(layout());
        db = std::make_unique<DbManager>(data_folder());
    }

    QString data_folder() const { return m_dir.path() + QStringLiteral("/store"); }

    // Ships one left-to-right translation with the text: "Praise n" for surah 1 and "Cow n"
    // for 2:1 to 2:10, the rest of surah 2 not held.
    void add_translation(const QString &code) const
    {
        const QString folder = m_dir.path() + QStringLiteral("/resources/translations/");
        QDir().mkpath(folder);
        UiFixture::write(folder + QStringLiteral("catalogue.txt"),
                         code + QStringLiteral("|Fixture|T|S|L|ltr\n"));
        QString text;
        for (int ayah = 1; ayah <= 7; ++ayah)
            text += QStringLiteral("1|%1|Praise %1\n").arg(ayah);
        for (int ayah = 1; ayah <= 10; ++ayah)
            text += QStringLiteral("2|%1|Cow %1\n").arg(ayah);
        UiFixture::write(folder + code + QStringLiteral(".txt"), text);
    }
    ResourceLayout layout() const { return ResourceLayout::development_at(m_dir.path()); }

    // Makes a group of its own active, holding exactly the given verses.
    void set_pinned(const QVector<QPair<int, int>> &verses) const
    {
        const std::optional<qint64> group = db->create_pinned_group(QStringLiteral("fixture"));
        db->set_active_group(*group);
        for (const auto &verse : verses)
            db->add_pinned_verse(verse.first, verse.second);
    }

private:
    QTemporaryDir m_dir;

public:
    std::unique_ptr<SearchEngine> engine;
    std::unique_ptr<DbManager> db;
};

// Holds the store's write lock from another connection while it lives, so that every write of
// the program fails with "database is locked" once its busy timeout has passed.
class WriteLock
{
public:
    explicit WriteLock(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(path);
        db.open();
        QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~WriteLock()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name(), false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name());
    }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

private:
    static QString name() { return QStringLiteral("test-write-lock"); }
};
