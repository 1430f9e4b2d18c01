#include "models/database/db_manager.h"

#include "models/database/db_error.h"
#include "utils/csv_reader.h"
#include "utils/csv_writer.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QtDebug>

#include <exception>

using Mode = DbConnection::Mode;

namespace {

QByteArray read_whole_file(const QString &file_path)
{
    QFile file(file_path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw DbError(QStringLiteral("Cannot read %1: %2")
                          .arg(QDir::toNativeSeparators(file_path), file.errorString()));
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw DbError(QStringLiteral("Cannot read %1: %2")
                          .arg(QDir::toNativeSeparators(file_path), file.errorString()));
    }
    return data;
}

QString error_text(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

WordImportCounts DbManager::import_words_from_csv(const QString &file_path)
{
    try {
        // The whole file is read and checked first: a file that is not UTF-8 CSV changes
        // nothing.
        const QVector<QStringList> rows = CsvReader::parse(read_whole_file(file_path));

        // One connection for the whole file, one savepoint per row: a row that fails is undone
        // alone, the rows before it are committed, and the error goes on to the caller.
        // Committing each row in a transaction of its own would cost a disk sync per row.
        WordImportCounts counts;
        DbConnection db(m_path, options(Mode::Write));
        const QString find = QStringLiteral("SELECT id FROM word_dictionary WHERE word = ?");
        const QString update = QStringLiteral("UPDATE word_dictionary SET definition = ?,"
                                              " modified = CURRENT_TIMESTAMP WHERE id = ?");
        const QString insert
            = QStringLiteral("INSERT INTO word_dictionary (word, definition) VALUES (?, ?)");
        for (int i = 1; i < rows.size(); ++i) {
            const QStringList &row = rows.at(i);
            if (row.size() < 2) {
                ++counts.errors;
                continue;
            }
            const QString word = row.at(0).trimmed();
            const QString definition = row.at(1).trimmed();
            if (word.isEmpty() || definition.isEmpty()) {
                ++counts.errors;
                continue;
            }
            db.exec(QStringLiteral("SAVEPOINT word_row"));
            try {
                const QVariant id = db.scalar(find, {word});
                if (id.isValid()) {
                    db.exec(update, {definition, id});
                } else {
                    db.exec(insert, {word, definition});
                }
                db.exec(QStringLiteral("RELEASE word_row"));
            } catch (const DbError &) {
                try {
                    db.exec(QStringLiteral("ROLLBACK TO word_row"));
                    db.exec(QStringLiteral("RELEASE word_row"));
                    db.commit();
                } catch (const DbError &) {
                    // SQLite has already undone the transaction; the row error is what counts.
                }
                throw;
            }
            ++counts.imported;
        }
        db.commit();
        return counts;
    } catch (const std::exception &e) {
        qCritical().noquote() << QStringLiteral("Import error: %1").arg(error_text(e));
        throw;
    }
}

bool DbManager::export_words_to_csv(const QString &file_path) const
{
    try {
        CsvWriter csv;
        csv.add_row({QStringLiteral("Word"), QStringLiteral("Definition")});
        {
            DbConnection db = read();
            QSqlQuery query = db.exec(QStringLiteral("SELECT word, definition FROM word_dictionary"
                                                     " ORDER BY word COLLATE NOCASE, id"));
            while (query.next()) {
                csv.add_row({query.value(0).toString(), query.value(1).toString()});
            }
            db.commit();
        }
        // The old file is replaced only by a complete new one.
        QSaveFile file(file_path);
        if (!file.open(QIODevice::WriteOnly)) {
            throw DbError(QStringLiteral("Cannot write %1: %2")
                              .arg(QDir::toNativeSeparators(file_path), file.errorString()));
        }
        if (file.write(csv.data()) != csv.data().size() || !file.commit()) {
            throw DbError(QStringLiteral("Cannot write %1: %2")
                              .arg(QDir::toNativeSeparators(file_path), file.errorString()));
        }
        return true;
    } catch (const std::exception &e) {
        qCritical().noquote() << QStringLiteral("Export error: %1").arg(error_text(e));
        throw;
    }
}
