#include "cli/cli_transfer.h"

#include "cli/cli_session.h"
#include "cli/cli_usage_error.h"
#include "cli/cli_write_lock.h"
#include "models/database/db_error.h"
#include "models/database/db_manager.h"
#include "models/transfer/archive_exporter.h"
#include "models/transfer/archive_importer.h"
#include "models/transfer/transfer_kind.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace cli_transfer {

namespace {

QString data_folder(const Request &request)
{
    if (!request.data_folder.isEmpty())
        return request.data_folder;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QByteArray bullet(const QString &message)
{
    return (QStringLiteral("• ") + message + QLatin1Char('\n')).toUtf8();
}

} // namespace

int run(const Request &request, const SearchEngine &corpus, const Sink &out, const Sink &err)
{
    const QString failed
        = request.is_export ? QStringLiteral("Export failed: ") : QStringLiteral("Import failed: ");
    const QString folder = data_folder(request);
    // An export from a folder without a store would write an empty backup and leave a new,
    // empty store behind; an import may start one, as on a fresh installation.
    if (request.is_export && !QFileInfo(QDir(folder).filePath(DbManager::file_name())).isFile()) {
        err(bullet(failed
                   + QStringLiteral("There is no %1 in %2")
                         .arg(DbManager::file_name(), QDir::toNativeSeparators(folder))));
        return 2;
    }

    bool ok = false;
    try {
        // An import writes; an export only reads, which is safe beside a running window.
        std::optional<CliWriteLock> lock;
        if (!request.is_export) {
            QDir().mkpath(folder);
            lock.emplace(folder);
        }
        DbManager store(folder);
        // Every line but the closing failure goes to the output as it comes.
        TransferProgress progress;
        progress.log = [&](const QString &message) {
            if (message.startsWith(failed))
                err(bullet(message));
            else
                out(bullet(message));
        };
        if (request.is_export)
            ok = ArchiveExporter(store, corpus, progress).run(request.kind, request.file);
        else
            ok = ArchiveImporter(store, corpus, progress).run(request.kind, request.file);
    } catch (const DbError &e) {
        err(bullet(failed + e.message()));
        return 2;
    } catch (const CliWriteLock::Refused &e) {
        err(bullet(failed + QString::fromUtf8(e.what())));
        return 2;
    }
    return ok ? 0 : 2;
}

int run(CliSession &session, const Sink &out, const Sink &err)
{
    cli_args::expect_positional(session.options(), 2, 2);
    const std::optional<TransferKind> kind = transfer_kind::from_key(session.arg(1));
    if (!kind)
        throw UsageError(
            QStringLiteral("KIND must be courses, notes, bookmarks, pinned or all, not \"%1\"")
                .arg(session.arg(1)));
    Request request;
    request.is_export = session.command() == QStringLiteral("export");
    request.kind = *kind;
    request.file = session.arg(2);
    request.data_folder = session.data_folder();
    return run(request, session.engine(), out, err);
}

} // namespace cli_transfer
