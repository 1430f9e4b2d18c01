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

// Rows between two commits, and between two progress reports (made between batches, when no lock
// is held). Each commit waits for the disk (several flushes with the rollback journal), so a
// batch is big enough that they cost little next to the rows; small enough that it stays in
// SQLite's page cache (so other connections can still read while it is written) and that the
// window paints several times a second during a long import.
constexpr qint64 kRowsPerBatch = 10000;
constexpr qint64 kChunkBytes = 256 * 1024;

QString error_text(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

DbError read_error(const QString &file_path, const QFile &file)
{
    return DbError(QStringLiteral("Cannot read %1: %2")
                       .arg(QDir::toNativeSeparators(file_path), file.errorString()));
}

} // namespace

WordImportCounts DbManager::import_words_from_csv(const QString &file_path,
                                                  const WordImportProgressCallback &progress)
{
    try {
        QFile file(file_path);
        if (!file.open(QIODevice::ReadOnly)) {
            throw read_error(file_path, file);
        }
        WordImportCounts counts;
        WordImportProgress state;
        state.bytes_total = file.size();

        // One connection for the whole file, committed batch by batch. A row that fails is one
        // statement, which SQLite undoes alone; the rows before it are committed and the error
        // goes on to the caller. A file that turns out not to be text keeps the rows before the
        // line that is not.
        DbConnection db(m_path, options(Mode::Write));
        QSqlQuery update
            = db.prepare(QStringLiteral("UPDATE word_dictionary SET definition = ?, modified = "
                                        "CURRENT_TIMESTAMP WHERE word = ?"));
        QSqlQuery insert = db.prepare(
            QStringLiteral("INSERT INTO word_dictionary (word, definition) VALUES (?, ?)"));
        try {
            bool header = true;
            CsvReader reader([&](QStringList &row) {
                if (header) {
                    header = false;
                    return;
                }
                const QString word = row.size() < 2 ? QString() : row.at(0).trimmed();
                const QString definition = row.size() < 2 ? QString() : row.at(1).trimmed();
                if (word.isEmpty() || definition.isEmpty()) {
                    ++counts.errors;
                } else {
                    db.run(update, {definition, word});
                    if (update.numRowsAffected() == 0) {
                        db.run(insert, {word, definition});
                    }
                    ++counts.imported;
                }
                if (++state.rows_read % kRowsPerBatch == 0) {
                    db.commit();
                    if (progress) {
                        progress(state);
                    }
                    db.begin();
                }
            });
            QByteArray chunk(int(kChunkBytes), Qt::Uninitialized);
            for (;;) {
                const qint64 n = file.read(chunk.data(), chunk.size());
                if (n < 0) {
                    throw read_error(file_path, file);
                }
                if (n == 0) {
                    break;
                }
                state.bytes_read += n;
                reader.feed(chunk.constData(), n);
            }
            reader.finish();
        } catch (const std::exception &) {
            try {
                db.commit();
            } catch (const DbError &) {
                // SQLite has already undone the transaction; the first error is what counts.
            }
            throw;
        }
        db.commit();
        if (progress) {
            progress(state);
        }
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
