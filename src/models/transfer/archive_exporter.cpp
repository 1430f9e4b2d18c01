#include "models/transfer/archive_exporter.h"

#include "models/database/db_error.h"
#include "models/database/db_manager.h"
#include "models/transfer/archive_hifz.h"
#include "models/transfer/archive_json.h"
#include "models/transfer/archive_limits.h"
#include "models/transfer/transfer_archive.h"
#include "models/transfer/transfer_error.h"
#include "models/transfer/zip_writer.h"

ArchiveExporter::ArchiveExporter(const DbManager &store, const SearchEngine &corpus,
                                 TransferProgress progress)
    : m_store(store), m_corpus(corpus), m_progress(std::move(progress))
{
}

bool ArchiveExporter::run(TransferKind kind, const QString &path)
{
    // Catch clauses are tried in order, so the two error types with a QString message() must stand
    // before the general std::exception.
    try {
        write(kind, path);
        m_progress.line(QStringLiteral("Export completed successfully to:\n") + path);
        return true;
    } catch (const TransferError &e) {
        m_progress.line(QStringLiteral("Export failed: ") + e.message());
    } catch (const DbError &e) {
        m_progress.line(QStringLiteral("Export failed: ") + e.message());
    } catch (const std::exception &e) {
        m_progress.line(QStringLiteral("Export failed: ") + QString::fromUtf8(e.what()));
    }
    return false;
}

void ArchiveExporter::write(TransferKind kind, const QString &path)
{
    ZipWriter zip(path);
    qint64 total = 0;
    // Each entry is held to the import's limits before it goes in: an archive that no import
    // could read is never written, let alone called complete.
    const auto add = [&zip, &total](const QString &name, const QByteArray &data) {
        archive_limits::check_export_entry(name, data.size(), total);
        total += data.size();
        zip.add(name, data);
    };
    // The time the export started, as the manifest's creation time.
    const QString created = transfer_kind::iso_time_now();
    QStringList types;
    for (TransferKind single : transfer_kind::covered(kind)) {
        switch (single) {
        case TransferKind::Courses:
            m_progress.line(QStringLiteral("Exporting courses..."));
            add(archive_json::courses_entry(), archive_json::courses(m_store.get_all_courses()));
            break;
        case TransferKind::Notes:
            m_progress.line(QStringLiteral("Exporting notes..."));
            add(archive_json::notes_entry(), archive_json::notes(m_store.get_all_notes()));
            break;
        case TransferKind::Bookmarks:
            m_progress.line(QStringLiteral("Exporting bookmarks..."));
            add(archive_json::bookmarks_entry(),
                archive_json::bookmarks(m_store.get_all_bookmarks(m_corpus)));
            break;
        case TransferKind::Pinned:
            m_progress.line(QStringLiteral("Exporting pinned verses data..."));
            add(archive_json::pinned_groups_entry(),
                archive_json::pinned_groups(m_store.get_pinned_groups()));
            add(archive_json::pinned_verses_entry(),
                archive_json::pinned_verses(m_store.get_all_pinned_verses()));
            break;
        case TransferKind::All:
            break;
        }
        types << transfer_kind::key(single);
    }
    // The memorization goes with a full backup only, under no type of its own and with no log
    // line of its own, and only when there is some: an export without it is the archive it
    // always was, and an older program reads either as before.
    if (kind == TransferKind::All) {
        const HifzCardRecords cards = m_store.get_hifz_cards();
        const HifzGradeRecords grades = m_store.get_hifz_grades();
        if (!cards.isEmpty() || !grades.isEmpty()) {
            add(archive_hifz::cards_entry(), archive_hifz::cards(cards));
            add(archive_hifz::grades_entry(), archive_hifz::grades(grades));
        }
    }
    zip.add(archive_json::manifest_entry(), archive_json::manifest(types, created));
    zip.commit();
    // The archive as written, read back as an import opens it: its manifest, and its entries'
    // declared sizes against the same limits.
    TransferArchive::open_file(path, kind).check_sizes(kind);
}
