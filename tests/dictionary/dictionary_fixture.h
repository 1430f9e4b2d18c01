#pragma once

#include "../detail_view/detail_fixture.h"
#include "views/dialogs/dictionary/word_dictionary_dialog.h"
#include "views/dialogs/dictionary/word_item_delegate.h"

#include "utils/dictionary_text.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

// Adds `count` words "w0000", "w0001", ... (so they sort in the order they were added), each
// defined as "تعريف n", in one transaction.
inline void add_numbered_words(DbManager &db, int count,
                               const QString &prefix = QStringLiteral("w"))
{
    QSqlDatabase sql
        = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture-words"));
    {
        sql.setDatabaseName(db.db_path());
        sql.open();
        sql.transaction();
        QSqlQuery query(sql);
        query.prepare(
            QStringLiteral("INSERT INTO word_dictionary (word, definition) VALUES (?, ?)"));
        for (int i = 0; i < count; ++i) {
            query.bindValue(0,
                            QString(prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))));
            query.bindValue(1, QStringLiteral("تعريف %1").arg(i));
            query.exec();
        }
        sql.commit();
        sql.close();
    }
    sql = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fixture-words"));
}

// Runs one SQL statement on the store's file behind its back (to back-date times).
inline void exec_sql(DbManager &db, const QString &statement)
{
    {
        QSqlDatabase sql
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture-sql"));
        sql.setDatabaseName(db.db_path());
        sql.open();
        QSqlQuery(sql).exec(statement);
        sql.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture-sql"));
}

inline QStringList listed_words(const WordDictionaryDialog &dialog)
{
    QStringList words;
    for (int row = 0; row < dialog.word_list->count(); ++row)
        words << dialog.word_list->item(row)->text();
    return words;
}

// The row that lists the word, or nothing.
inline QListWidgetItem *row_of(const WordDictionaryDialog &dialog, const QString &word)
{
    const QList<QListWidgetItem *> found = dialog.word_list->findItems(word, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Shows the word as a click on its row would.
inline void click_word(WordDictionaryDialog &dialog, const QString &word)
{
    QListWidgetItem *item = row_of(dialog, word);
    QVERIFY2(item, qPrintable(word));
    dialog.word_list->setCurrentItem(item);
    const QRect rect = dialog.word_list->visualItemRect(item);
    QTest::mouseClick(dialog.word_list->viewport(), Qt::LeftButton, {}, rect.center());
}

inline QString status_of(const WordDictionaryDialog &dialog)
{
    return dialog.status_message->text();
}
