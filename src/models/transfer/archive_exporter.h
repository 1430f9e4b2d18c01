#pragma once

#include "models/transfer/transfer_kind.h"
#include "models/transfer/transfer_progress.h"

class DbManager;
class SearchEngine;

// Writes one kind of the reader's data, or all of it, into a ZIP archive of JSON entries
// (see archive_json), the manifest last. The archive replaces the target only once it is
// complete: after a failure an earlier file of that name is untouched.
class ArchiveExporter
{
public:
    ArchiveExporter(const DbManager &store, const SearchEngine &corpus, TransferProgress progress);

    // Logs "Exporting ..." for each kind, then "Export completed successfully to:\n{path}" or
    // "Export failed: {error}"; returns whether the export succeeded. Never throws.
    bool run(TransferKind kind, const QString &path);

private:
    void write(TransferKind kind, const QString &path);

    const DbManager &m_store;
    const SearchEngine &m_corpus;
    TransferProgress m_progress;
};
