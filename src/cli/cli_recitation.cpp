/*
 * Lists the shipped reciters with what of their files is on disk, and downloads one reciter's
 * verse files. The CliSession overloads turn the command line into plain arguments or a Request,
 * and the other overloads do the work without a session. A download plans the files the disk
 * lacks, hands that plan to RecitationDownload, waits in a local event loop for its finished
 * signal, then plans again, so that the summary counts what the disk holds at the end.
 */
#include "cli/cli_recitation.h"

#include "cli/cli_divisions.h"
#include "cli/cli_session.h"
#include "cli/cli_usage_error.h"
#include "controllers/recitation_download.h"
#include "models/divisions/divisions.h"
#include "models/recitation/download_rules.h"
#include "models/recitation/reciter_folder.h"
#include "models/recitation/reciters.h"
#include "utils/json_writer.h"

#include <QDir>
#include <QEventLoop>

namespace cli_recitation {

namespace {

QString megabytes(qint64 bytes)
{
    // Decimal megabytes with one digit after the point: 1234567 bytes give "1.2 MB".
    return QString::number(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB");
}

QString duration(int seconds)
{
    // A negative time stands for one that is not known.
    if (seconds < 0)
        return QStringLiteral("?");
    // Minutes are not folded into hours, and seconds are padded to two digits: 125 gives "2:05"
    // and 3725 gives "62:05".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// Both forms walk the reciters in the same order and tally each folder at ROOT/FOLDER anew, so the
// counts follow the disk at the time of the call.
QByteArray list(const Divisions &divisions, const QString &root, bool json)
{
    if (!json) {
        QString out;
        for (const Reciter &reciter : reciters::shipped()) {
            const reciter_folder::Tally tally
                = reciter_folder::tally(root + QLatin1Char('/') + reciter.folder, divisions);
            out += QStringList{reciter.folder,
                               reciter.name_en,
                               reciter.name_ar,
                               reciter.style,
                               QString::number(reciter.kbps),
                               QString::number(tally.verses),
                               QString::number(tally.bytes)}
                       .join(QLatin1Char('\t'))
                + QLatin1Char('\n');
        }
        return out.toUtf8();
    }
    JsonWriter writer;
    writer.begin_array();
    for (const Reciter &reciter : reciters::shipped()) {
        const reciter_folder::Tally tally
            = reciter_folder::tally(root + QLatin1Char('/') + reciter.folder, divisions);
        writer.begin_object()
            .member(QStringLiteral("folder"), reciter.folder)
            .member(QStringLiteral("name_en"), reciter.name_en)
            .member(QStringLiteral("name_ar"), reciter.name_ar)
            .member(QStringLiteral("style"), reciter.style)
            .member(QStringLiteral("kbps"), reciter.kbps)
            .member(QStringLiteral("verses"), tally.verses)
            .member(QStringLiteral("bytes"), tally.bytes)
            .end_object();
    }
    writer.end_array();
    return writer.data() + '\n';
}

// Wrong usage throws before the engine starts; from there on, trouble is reported through `err`
// and the exit status. The call returns when the download has ended.
int download(const Divisions &divisions, const Request &request, const Sink &out, const Sink &err)
{
    const Reciter *reciter = reciters::find(request.reciter);
    if (!reciter)
        throw UsageError(QStringLiteral("no reciter \"%1\": \"nurvelo-cli reciters\" lists them")
                             .arg(request.reciter));
    download_rules::Scope scope = download_rules::Scope::all();
    // A surah takes precedence over a juz here, and with neither set the scope stays at
    // everything. The session overload lets exactly one of the three through.
    if (request.surah) {
        if (*request.surah < 1 || *request.surah > divisions.surah_count())
            throw UsageError(
                QStringLiteral("the surah must be between 1 and %1").arg(divisions.surah_count()));
        // A single surah is a range whose two ends are equal.
        scope = download_rules::Scope::surahs(*request.surah, *request.surah);
    } else if (request.juz) {
        cli_args::check(cli_divisions::validate(divisions, DivisionKind::Juz, *request.juz));
        scope = download_rules::Scope::juz(*request.juz);
    }
    RecitationDownload engine;
    // An address given with --from replaces the setting's; without it the setting's own address
    // has to pass the same rule, so either way the check comes before any request.
    if (!request.from.isEmpty()) {
        const QUrl base(request.from);
        if (!download_rules::address_allowed(base))
            throw UsageError(QStringLiteral("--from must be an https:// address (plain http:// "
                                            "only for this machine), not \"%1\"")
                                 .arg(request.from));
        engine.set_base_address(base);
    } else if (!download_rules::address_allowed(engine.base_address())) {
        throw UsageError(QStringLiteral("the base address of the settings, \"%1\", is not an "
                                        "https:// address")
                             .arg(engine.base_address().toString()));
    }

    // A relative root is resolved against the current directory once, so the plan, the engine and
    // the messages all use the same full path.
    const QString folder = QDir(request.root).absoluteFilePath(reciter->folder);
    // Asks the disk at each call and keeps no result, which is what lets the same test serve the
    // plan before the download and the one after it.
    const auto on_disk
        = [&folder](const VerseRef &verse) { return reciter_folder::has_file(folder, verse); };
    const download_rules::Plan plan = download_rules::plan(divisions, scope, on_disk);

    // The loop is declared after the engine and is the context object of both connections, so it
    // is destroyed first and takes the handlers with it; the engine's own destruction cannot reach
    // the locals they capture.
    QEventLoop loop;
    DownloadOutcome outcome;
    // Connected before start(), so that an ending signalled while start() is still running is
    // recorded too.
    QObject::connect(&engine, &RecitationDownload::finished, &loop,
                     [&](const DownloadOutcome &ended) {
                         outcome = ended;
                         loop.quit();
                     });
    if (request.terminal) {
        QObject::connect(&engine, &RecitationDownload::progress_changed, &loop,
                         [&out](const DownloadProgress &p) {
                             // The carriage return and the erase code clear the old line first, so
                             // a shorter text leaves no tail of a longer one. No newline follows,
                             // which keeps the next update on the same line.
                             out(QStringLiteral("\r\033[K%1/%2 files, %3, %4/s, %5 left")
                                     .arg(p.files_done)
                                     .arg(p.files_total)
                                     .arg(megabytes(p.bytes_done),
                                          megabytes(qint64(p.bytes_per_second)),
                                          duration(p.seconds_left))
                                     .toUtf8());
                         });
    }
    if (!engine.start(reciter->folder, folder, plan)) {
        err(QStringLiteral("nurvelo-cli: cannot make the folder %1\n")
                .arg(QDir::toNativeSeparators(folder))
                .toUtf8());
        return 2;
    }
    // When the engine has already ended, for instance with nothing to fetch, entering the loop
    // would wait for a signal that has passed: a quit() before exec() has no effect.
    if (engine.is_running())
        loop.exec();
    // Ends the progress line, so that the messages and the summary start on a line of their own.
    if (request.terminal)
        out("\n");

    for (const QString &name : qAsConst(outcome.missing))
        err(QStringLiteral("nurvelo-cli: not on the server: %1\n").arg(name).toUtf8());
    for (const QString &line : qAsConst(outcome.failed))
        err(QStringLiteral("nurvelo-cli: %1\n").arg(line).toUtf8());
    if (!outcome.message.isEmpty())
        err(QStringLiteral("nurvelo-cli: %1\n").arg(outcome.message).toUtf8());

    // Planned again from the disk, so files that were there before count as well. With 7 files
    // wanted, 5 present, 1 fetched and 1 not on the server, the summary says 6 of 7 and the status
    // is 1.
    const download_rules::Plan left = download_rules::plan(divisions, scope, on_disk);
    out(QStringLiteral("%1: %2 of %3 files on disk in %4 (%5 fetched, %6 not on the server, "
                       "%7 failed)\n")
            .arg(reciter->folder)
            .arg(left.wanted - left.missing)
            .arg(left.wanted)
            .arg(QDir::toNativeSeparators(folder))
            .arg(outcome.stored)
            .arg(outcome.missing.size())
            .arg(outcome.failed.size())
            .toUtf8());
    // Failures are tested before gaps: a run with both a failed file and one the server lacks
    // returns 2, not 1.
    if (outcome.end == DownloadOutcome::End::DiskError || !outcome.failed.isEmpty())
        return 2;
    if (!left.files.isEmpty())
        return 1;
    return 0;
}

QByteArray list(CliSession &session)
{
    // The command's own name is not counted here: this command takes no argument after it.
    cli_args::expect_positional(session.options(), 0, 0);
    return list(session.divisions_as_shipped(), session.reciters_root(), session.flag("--json"));
}

int download(CliSession &session, const Sink &out, const Sink &err, bool terminal)
{
    cli_args::expect_positional(session.options(), 1, 1);
    const QStringList scopes = {QStringLiteral("--surah"), QStringLiteral("--juz")};
    // The flag counts as 0 or 1 beside the options given, and the sum must be 1: "--juz 3 --all"
    // makes 2 and no scope at all makes 0, and both are refused. A whole recitation is thus
    // fetched on request, not by default.
    if (cli_args::given_values(session.options(), scopes).size() + int(session.flag("--all")) != 1)
        throw UsageError(QStringLiteral("give one of --surah N, --juz N and --all"));
    Request request;
    request.reciter = session.arg(1);
    if (session.has(QStringLiteral("--surah")))
        request.surah = cli_args::parse_number(session.value(QStringLiteral("--surah")),
                                               QStringLiteral("the surah"));
    if (session.has(QStringLiteral("--juz")))
        request.juz = cli_args::parse_number(session.value(QStringLiteral("--juz")),
                                             QStringLiteral("the juz"));
    request.root = session.reciters_root();
    // Empty when --from is absent, which the other overload reads as the setting's address.
    request.from = session.value(QStringLiteral("--from"));
    request.terminal = terminal;
    // The scope is a surah, a juz or everything, so the pages of a print play no part and the
    // shipped divisions will do.
    return download(session.divisions_as_shipped(), request, out, err);
}

} // namespace cli_recitation
