/*
 * Builds the inputs for archive tests, runs exports and imports, and turns the results into values
 * that tests can compare. TransferCorpus supplies the search engine that both runs take, and each
 * run comes back as a TransferRun holding its result and the lines reported on the way. Files can
 * be written, read back or listed with an external unzip. A round trip is judged by comparing
 * content_rows of the source store with that of the target.
 */
#pragma once

#include "../engine/fixture_corpus.h"
#include "../store/store_fixture.h"
#include "models/search_engine.h"
#include "models/transfer/archive_exporter.h"
#include "models/transfer/archive_importer.h"
#include "models/transfer/zip_reader.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A three-surah text (7, 60 and 3 verses) for verse checks and surah names.
class TransferCorpus
{
public:
    TransferCorpus()
        : m_files(QStringLiteral("الفاتحة\nالبقرة\nآل عمران\n"), text(), text())
        , m_engine(std::make_unique<SearchEngine>(SearchEngine::from_folder(m_files.text_dir())))
    {
    }
    const SearchEngine &engine() const { return *m_engine; }

private:
    static QString text()
    {
        // The first arg() fills both %1 and the second both %2, so a line starts with its key, for
        // example "2|60|" for the last verse of surah 2.
        QString lines;
        const int counts[] = {7, 60, 3};
        for (int surah = 1; surah <= 3; ++surah) {
            for (int ayah = 1; ayah <= counts[surah - 1]; ++ayah)
                lines += QStringLiteral("%1|%2|آية %2 من سورة %1\n").arg(surah).arg(ayah);
        }
        return lines;
    }

    // Must stay declared before m_engine: members are initialised in declaration order, and the
    // engine is built from this folder.
    FixtureCorpus m_files;
    std::unique_ptr<SearchEngine> m_engine;
};

// What one export or import reported.
struct TransferRun
{
    bool ok = false;
    QStringList lines;
    // Filled by import_archive only, in the order the importer reports its steps; an export leaves
    // it empty.
    QVector<TransferKind> steps;
};

inline TransferRun export_archive(const DbManager &db, const SearchEngine &corpus,
                                  TransferKind kind, const QString &path)
{
    TransferRun run;
    run.ok = ArchiveExporter(db, corpus, {[&](const QString &line) { run.lines << line; }, {}})
                 .run(kind, path);
    return run;
}

inline TransferRun import_archive(DbManager &db, const SearchEngine &corpus, TransferKind kind,
                                  const QString &path)
{
    TransferRun run;
    run.ok = ArchiveImporter(db, corpus,
                             {[&](const QString &line) { run.lines << line; },
                              [&](TransferKind step) { run.steps << step; }})
                 .run(kind, path);
    return run;
}

inline void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// A file that cannot be opened gives the same empty array as an empty file.
inline QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs unzip, an archive reader that owes nothing to ours. Fails the test when it is missing.
inline QString unzip(const QStringList &args, int *status = nullptr)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (program.isEmpty()) {
        qWarning("unzip is not installed (scripts/install-deps.sh installs it)");
        if (status)
            *status = -1;
        return {};
    }
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    // A crashed unzip gives -1 rather than an exit code, so a test that expects 0 also rejects a
    // crash.
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The reader's data of a store as sets of plain rows, without ids and times, so that two stores
// can be compared whatever ids and times their rows got.
inline QStringList content_rows(const RawDb &raw)
{
    QStringList rows;
    const auto add = [&](const QString &table, const QString &sql) {
        for (const QVariantList &row : raw.exec(sql)) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells << cell.toString();
            rows << table + QLatin1Char('|') + cells.join(QLatin1Char('|'));
        }
    };
    add(QStringLiteral("course"), QStringLiteral("SELECT title, items FROM courses"));
    add(QStringLiteral("note"), QStringLiteral("SELECT surah, ayah, content FROM notes"));
    add(QStringLiteral("bookmark"), QStringLiteral("SELECT surah, ayah FROM bookmarks"));
    add(QStringLiteral("group"), QStringLiteral("SELECT name, active FROM pinned_groups"));
    // Group ids differ between stores, so a pinned verse is tied to its group by name, as in
    // "pinned|name|2|5|0".
    add(QStringLiteral("pinned"),
        QStringLiteral("SELECT g.name, v.surah, v.ayah, v.position FROM pinned_verses v"
                       " JOIN pinned_groups g ON g.id = v.group_id"));
    // The queries set no order, so sorting makes equal content compare equal. Duplicate rows stay
    // in the list and still count.
    rows.sort();
    return rows;
}
