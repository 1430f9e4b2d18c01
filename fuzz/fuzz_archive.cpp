// The import of an export archive from any bytes: the archive is refused with a TransferError
// (the text after "Import failed: "), or it opens and its import into a store ends with
// "Import completed successfully" or "Import failed: ...". Nothing else may happen: no crash,
// no other exception, no entry inflated past the reader's limits (libFuzzer's memory limit
// stops the run if one were).
//
// Input: the first byte picks the kind imported (low bits) and the form of the rest (high bit).
// Raw: the rest is the archive. Entries: the rest holds the texts of the data entries, parted by
// NUL bytes, in the order courses, notes, bookmarks, pinned groups, pinned verses, then the
// manifest (a sound one when the input has none); they are packed into a sound archive, so that
// the records' reading is fuzzed and not only the archive's checksums.
#include "../tests/transfer/raw_zip.h"
#include "fuzz_check.h"
#include "models/database/db_manager.h"
#include "models/search_engine.h"
#include "models/transfer/archive_importer.h"
#include "models/transfer/transfer_archive.h"
#include "models/transfer/transfer_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

const SearchEngine &engine()
{
    static const std::unique_ptr<SearchEngine> instance = [] {
        return std::make_unique<SearchEngine>(
            SearchEngine::development_layout(QStringLiteral(NURVELO_TREE_ROOT)));
    }();
    return *instance;
}

// The store the imports write to. It starts afresh now and then, so that it stays small and
// a run's speed does not fall as the imports pile up.
DbManager &store()
{
    static QTemporaryDir folder(QDir(QFile::exists(QStringLiteral("/dev/shm"))
                                         ? QStringLiteral("/dev/shm")
                                         : QDir::tempPath())
                                    .filePath(QStringLiteral("nurvelo-fuzz-XXXXXX")));
    static std::unique_ptr<DbManager> instance;
    static int imports = 0;
    if (!instance || ++imports % 200 == 0) {
        instance.reset();
        QFile::remove(QDir(folder.path()).filePath(DbManager::file_name()));
        instance = std::make_unique<DbManager>(folder.path());
    }
    return *instance;
}

const TransferKind kinds[] = {TransferKind::All, TransferKind::Courses, TransferKind::Notes,
                              TransferKind::Bookmarks, TransferKind::Pinned};

QByteArray packed(const QByteArray &texts)
{
    static const char *const names[]
        = {"courses.json",       "notes.json",         "bookmarks.json",
           "pinned_groups.json", "pinned_verses.json", "manifest.json"};
    const QList<QByteArray> parts = texts.split('\0');
    QVector<raw_zip::Entry> entries;
    for (int i = 0; i < parts.size() && i < 6; ++i)
        entries.append(raw_zip::Entry{QByteArray(names[i]), parts.at(i)});
    if (parts.size() < 6) {
        entries.append(raw_zip::Entry{QByteArrayLiteral("manifest.json"),
                                      QByteArrayLiteral(R"({"version": 1, "types": ["courses", )"
                                                        R"("notes", "bookmarks", "pinned"], )"
                                                        R"("source": "Velmora"})")});
    }
    return raw_zip::build(entries);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    engine();
    store();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > (1 << 20))
        return 0;
    const TransferKind kind = kinds[(data[0] & 0x7F) % 5];
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    if (data[0] & 0x80)
        bytes = packed(bytes);

    std::unique_ptr<TransferArchive> archive;
    try {
        archive = std::make_unique<TransferArchive>(TransferArchive::from_bytes(bytes, kind));
    } catch (const TransferError &e) {
        FUZZ_CHECK(!e.message().isEmpty(), "a refusal without a reason");
        return 0;
    }

    QStringList lines;
    ArchiveImporter importer(store(), engine(), {[&](const QString &line) { lines << line; }, {}});
    const bool ok = importer.run(kind, *archive);
    FUZZ_CHECK(!lines.isEmpty(), "an import that logs nothing");
    const QString &last = lines.last();
    if (ok) {
        FUZZ_CHECK(last == QStringLiteral("Import completed successfully"),
                   "a successful import ends with another line");
    } else {
        const QString prefix = QStringLiteral("Import failed: ");
        FUZZ_CHECK(last.startsWith(prefix) && last.size() > prefix.size(),
                   "a failed import ends without its reason");
    }
    return 0;
}
