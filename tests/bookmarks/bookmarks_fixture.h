#pragma once

#include "../store/store_fixture.h"
#include "models/database/db_manager.h"
#include "models/resource_layout.h"
#include "models/search_engine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A store and a three-surah text for the dialogs:
//   surah 1 "الفاتحة": 7 verses "الحمد {n}"; surah 2 "البقرة": 20 verses "آية {n}";
//   surah 3 "آل عمران": 3 verses.
// The store's first-start group "Default" is active and holds 11:1, 12:111, 10:37 and 16:89,
// which this text does not have.
class BookmarksFixture
{
public:
    BookmarksFixture()
    {
        const QString text = m_dir.path() + QStringLiteral("/resources/quran_text/");
        QDir().mkpath(text);
        QDir().mkpath(m_dir.path() + QStringLiteral("/models"));
        QDir().mkpath(m_dir.path() + QStringLiteral("/store"));
        write(text + QStringLiteral("chapters.txt"), QStringLiteral("الفاتحة\nالبقرة\nآل عمران\n"));
        QString verses;
        for (int ayah = 1; ayah <= 7; ++ayah)
            verses += QStringLiteral("1|%1|الحمد %1\n").arg(ayah);
        for (int ayah = 1; ayah <= 20; ++ayah)
            verses += QStringLiteral("2|%1|آية %1\n").arg(ayah);
        for (int ayah = 1; ayah <= 3; ++ayah)
            verses += QStringLiteral("3|%1|قل %1\n").arg(ayah);
        write(text + QStringLiteral("uthmani.txt"), verses);
        write(text + QStringLiteral("simplified.txt"), verses);
        m_engine = std::make_unique<SearchEngine>(ResourceLayout::development_at(m_dir.path()));
        m_db = std::make_unique<DbManager>(m_dir.path() + QStringLiteral("/store"));
    }

    DbManager &db() { return *m_db; }
    const SearchEngine &engine() const { return *m_engine; }
    RawDb raw() const { return RawDb(m_db->db_path()); }

    // Bookmarks 2:1, 2:2, ... one minute apart, the last one the newest.
    void add_bookmarks(int count) const
    {
        raw().exec(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                       " INSERT INTO bookmarks (surah, ayah, timestamp)"
                       " SELECT 2, i, datetime('2024-01-01 00:00:00', '+' || i || ' minutes')"
                       " FROM n"),
                   {count});
    }

    // A group holding the given verses in this order, made active when asked.
    qint64 add_group(const QString &name, const QVector<QPair<int, int>> &verses,
                     bool active = false)
    {
        const qint64 id = *m_db->create_pinned_group(name);
        for (const auto &verse : verses)
            m_db->add_pinned_verse(verse.first, verse.second, id);
        m_db->reorder_pinned_verses(id, verses);
        if (active)
            m_db->set_active_group(id);
        return id;
    }

    QVector<QPair<int, int>> group_order(qint64 group_id) const
    {
        QVector<QPair<int, int>> order;
        for (const PinnedVerseRecord &verse : m_db->get_pinned_verses_by_group_ordered(group_id))
            order.append(qMakePair(verse.surah, verse.ayah));
        return order;
    }

    static void write(const QString &path, const QString &content)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content.toUtf8());
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SearchEngine> m_engine;
    std::unique_ptr<DbManager> m_db;
};
