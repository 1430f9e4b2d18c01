/*
 * Turns a command line into one command's output and an exit status. The arguments are sorted into
 * positionals, values and flags, checked against the options the command takes, and put into a
 * CliSession, from which the command modules work. Downloads, transfers and searches write through
 * sinks while they run; the other commands return their whole text through run_whole. Failures
 * travel as exceptions up to run, which turns them into the error text and status 2. A missing
 * command has to be refused before expect_options, which reads the first positional without a
 * check.
 */
#include "cli/cli_app.h"

#include "cli/cli_args.h"
#include "cli/cli_backups.h"
#include "cli/cli_divisions.h"
#include "cli/cli_hifz.h"
#include "cli/cli_mushaf.h"
#include "cli/cli_output.h"
#include "cli/cli_recitation.h"
#include "cli/cli_search.h"
#include "cli/cli_session.h"
#include "cli/cli_statistics.h"
#include "cli/cli_transfer.h"
#include "cli/cli_translations.h"
#include "cli/cli_usage_error.h"
#include "models/corpus_error.h"
#include "models/translations/translation_library.h"
#include "utils/utf8.h"

#include <QMap>

#include <cstring>
#include <optional>
#include <stdexcept>

#include <unistd.h>

namespace {

// Options that need a value. A name in neither this list nor kFlagOptions is refused as unknown
// for all commands, so a new option has to be added to one of the two as well as to the table of
// options_of_commands.
const QStringList kValueOptions
    = {QStringLiteral("--surah"),       QStringLiteral("--highlight"), QStringLiteral("--corpus"),
       QStringLiteral("--script"),      QStringLiteral("--limit"),     QStringLiteral("--data"),
       QStringLiteral("--translation"), QStringLiteral("--in"),        QStringLiteral("--juz"),
       QStringLiteral("--page"),        QStringLiteral("--edition"),   QStringLiteral("--date"),
       QStringLiteral("--dir"),         QStringLiteral("--from")};
const QStringList kFlagOptions
    = {QStringLiteral("--dark"), QStringLiteral("--json"),  QStringLiteral("--preserve-hamza"),
       QStringLiteral("--help"), QStringLiteral("--lines"), QStringLiteral("--all")};

// Sorts the arguments in one pass without judging whether they suit the command. An option given
// twice keeps its last value, and options may stand before or after the command.
CliOptions parse_options(const QStringList &args)
{
    CliOptions options;
    bool only_positional = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Only two dashes mark an option, so "-1" stays a positional and reaches the number check
        // of its command.
        if (only_positional || !arg.startsWith(QStringLiteral("--"))) {
            options.positional << arg;
            continue;
        }
        // The first bare "--" is dropped and makes all that follows positional, which lets a query
        // begin with two dashes. A second one is then an ordinary argument.
        if (arg == QStringLiteral("--")) {
            only_positional = true;
            continue;
        }
        // Only the first "=" splits, so a value may itself contain more of them: "--from=a=b"
        // gives "--from" the value "a=b".
        const int eq = arg.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? arg : arg.left(eq);
        // A flag written with "=", such as "--json=1", fails this test, is not a value option
        // either, and so ends as an unknown option.
        if (kFlagOptions.contains(name) && eq < 0) {
            options.flags << name;
        } else if (kValueOptions.contains(name)) {
            // "--juz=30" and "--juz 30" give the same entry; the second form steps i over the
            // value so that it is not read again as a positional. A following argument that starts
            // with "--" is not taken as the value, so "--surah --json" is refused rather than
            // swallowing the flag. Such a value needs the "=" form, which also accepts an empty
            // one.
            if (eq >= 0)
                options.values[name] = arg.mid(eq + 1);
            else if (i + 1 < args.size() && !args.at(i + 1).startsWith(QStringLiteral("--")))
                options.values[name] = args.at(++i);
            else
                throw UsageError(QStringLiteral("%1 needs a value").arg(name));
        } else {
            throw UsageError(QStringLiteral("unknown option %1").arg(arg));
        }
    }
    return options;
}

// The options each command takes besides --corpus and --help; any other is refused.
const QMap<QString, QStringList> &options_of_commands()
{
    // Built on the first call and kept, so the references and iterators that expect_options takes
    // from it stay valid. A command without a row here has its options passed unchecked, so a new
    // command needs a row as well as a branch in run or run_whole.
    static const QMap<QString, QStringList> options = [] {
        const QString surah = QStringLiteral("--surah"), dark = QStringLiteral("--dark"),
                      json = QStringLiteral("--json"), script = QStringLiteral("--script"),
                      translation = QStringLiteral("--translation"),
                      highlight = QStringLiteral("--highlight"), data = QStringLiteral("--data"),
                      edition = QStringLiteral("--edition");
        // Shared by the commands that list a stretch of verses; "page" adds its own two options to
        // it.
        const QStringList listing = {highlight, dark, json, script, translation};
        return QMap<QString, QStringList>{
            {QStringLiteral("search"),
             {surah, dark, json, script, translation, QStringLiteral("--in"),
              QStringLiteral("--juz"), QStringLiteral("--page"), edition}},
            {QStringLiteral("surah"), listing},
            {QStringLiteral("juz"), listing},
            {QStringLiteral("hizb"), listing},
            {QStringLiteral("page"), listing + QStringList{edition, QStringLiteral("--lines")}},
            {QStringLiteral("manzil"), listing},
            {QStringLiteral("where"), {json, edition}},
            {QStringLiteral("stats"), {surah, json}},
            {QStringLiteral("context"), {json, script, translation}},
            {QStringLiteral("translations"), {json}},
            {QStringLiteral("normalize"), {QStringLiteral("--preserve-hamza")}},
            {QStringLiteral("parse"), {}},
            {QStringLiteral("words"), {QStringLiteral("--limit")}},
            {QStringLiteral("export"), {data}},
            {QStringLiteral("import"), {data}},
            {QStringLiteral("backup"), {data}},
            {QStringLiteral("backups"), {data, json}},
            {QStringLiteral("restore"), {data}},
            {QStringLiteral("hifz"),
             {data, json, surah, QStringLiteral("--date"), QStringLiteral("--page"),
              QStringLiteral("--juz")}},
            {QStringLiteral("reciters"), {json, QStringLiteral("--dir")}},
            {QStringLiteral("download"),
             {surah, QStringLiteral("--juz"), QStringLiteral("--all"), QStringLiteral("--dir"),
              QStringLiteral("--from")}},
        };
    }();
    return options;
}

// Refuses an option the command does not take; an unknown command is refused later.
void expect_options(const CliOptions &options)
{
    // The caller makes sure that there is a first positional.
    const QString &command = options.positional.first();
    const auto taken = options_of_commands().constFind(command);
    if (taken == options_of_commands().constEnd())
        return;
    // The keys of a QMap come sorted, so with several refused options the message names the
    // alphabetically first value option, and a flag only when the value options all fit.
    QStringList given = options.values.keys() + options.flags;
    for (const QString &option : qAsConst(given)) {
        if (option != QStringLiteral("--corpus") && !taken->contains(option))
            throw UsageError(QStringLiteral("%1 does not take %2").arg(command, option));
    }
}

// The commands whose whole output is made at once.
QByteArray run_whole(CliSession &session)
{
    // An if chain in which order matters for "page" alone; a command that matches nothing falls
    // through to the error at the end.
    const QString &command = session.command();
    const CliOptions &options = session.options();
    if (command == QStringLiteral("surah"))
        return cli_search::surah(session);
    if (command == QStringLiteral("context"))
        return cli_search::context(session);
    if (command == QStringLiteral("normalize"))
        return cli_search::normalize(session);
    if (command == QStringLiteral("parse"))
        return cli_search::parse(session);
    if (command == QStringLiteral("words"))
        return cli_search::words(session);
    if (command == QStringLiteral("where"))
        return cli_divisions::where(session);
    // Has to come before listed_kind, which also answers for "page" and would print the verse
    // listing instead of the lines.
    if (command == QStringLiteral("page") && session.flag("--lines"))
        return cli_mushaf::lines(session);
    if (command == QStringLiteral("stats"))
        return cli_statistics::stats(session);
    // Covers juz, hizb, page and manzil in one branch; an empty result means that the command is
    // none of these and the search goes on.
    if (const std::optional<DivisionKind> kind = cli_divisions::listed_kind(command))
        return cli_divisions::list(session, *kind);
    // The backup and translation functions called from here on receive plain values instead of the
    // session, so their argument counts are checked here.
    if (command == QStringLiteral("translations")) {
        cli_args::expect_positional(options, 0, 0);
        return cli_translations::list(session.translations().catalogue(), session.flag("--json"));
    }
    if (command == QStringLiteral("backup")) {
        cli_args::expect_positional(options, 0, 0);
        return cli_backups::backup(session.data_folder());
    }
    if (command == QStringLiteral("backups")) {
        cli_args::expect_positional(options, 0, 0);
        return cli_backups::list(session.data_folder(), session.flag("--json"));
    }
    if (command == QStringLiteral("hifz"))
        return cli_hifz::run(session);
    if (command == QStringLiteral("reciters"))
        return cli_recitation::list(session);
    if (command == QStringLiteral("restore")) {
        cli_args::expect_positional(options, 1, 1);
        return cli_backups::restore(session.data_folder(), session.arg(1));
    }
    // Unknown commands end here, since expect_options lets them pass.
    throw UsageError(QStringLiteral("unknown command \"%1\"").arg(command));
}

// Wraps a message in the program's name and the pointer to --help; run uses it for UsageError
// only, as other failures are not cured by reading the usage.
QByteArray usage_error(const char *message)
{
    return QByteArray("nurvelo-cli: ") + message
        + "\nRun \"nurvelo-cli --help\" for the commands and their options.\n";
}

} // namespace

// Decodes the arguments after the program name and stops at the first bad one, before an option is
// looked at. The number in the message counts from 1 after the program, so in "nurvelo-cli search
// X" the X is argument 2.
int CliApp::run_argv(int argc, const char *const argv[], QByteArray &out, QByteArray &err,
                     const std::function<void(const QByteArray &)> &stream_out)
{
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        QString arg;
        // A result of zero or more means that the decoding failed; a negative one means that the
        // whole argument was read.
        if (utf8::decode(argv[i], qsizetype(std::strlen(argv[i])), arg) >= 0) {
            out.clear();
            err = usage_error(
                QStringLiteral("argument %1 is not UTF-8 text").arg(i).toUtf8().constData());
            return 2;
        }
        args << arg;
    }
    return run(args, out, err, stream_out);
}

int CliApp::run(const QStringList &args, QByteArray &out, QByteArray &err)
{
    // The empty function tests false in the sink, so all output is gathered in out.
    return run(args, out, err, {});
}

int CliApp::run(const QStringList &args, QByteArray &out, QByteArray &err,
                const std::function<void(const QByteArray &)> &stream_out)
{
    // Both buffers start empty because the sinks append to them.
    out.clear();
    err.clear();
    try {
        const CliOptions options = parse_options(args);
        // Help wins over a missing command and over options that the command does not take, but
        // parse_options has already run, so an unknown option beside --help is still an error.
        if (options.flags.contains(QStringLiteral("--help"))) {
            out = usage().toUtf8();
            return 0;
        }
        if (options.positional.isEmpty())
            throw UsageError(QStringLiteral("no command given"));
        expect_options(options);
        CliSession session(options);
        // Downloads, transfers and text searches hand their output over as it comes.
        const cli_output::Sink to_out = [&](const QByteArray &text) {
            if (stream_out)
                stream_out(text);
            else
                out += text;
        };
        // Error text is gathered even when the output is streamed; the caller gets it when run
        // returns.
        const cli_output::Sink to_err = [&](const QByteArray &text) { err += text; };
        const QString &command = session.command();
        if (command == QStringLiteral("download")) {
            // A progress line that rewrites itself is for a person watching a terminal.
            return cli_recitation::download(session, to_out, to_err,
                                            stream_out && ::isatty(STDOUT_FILENO));
        }
        // Like download, a transfer decides its own exit status, so it returns directly instead of
        // reaching the 0 below.
        if (command == QStringLiteral("export") || command == QStringLiteral("import"))
            return cli_transfer::run(session, to_out, to_err);
        if (command == QStringLiteral("search"))
            cli_search::search(session, to_out);
        else
            to_out(run_whole(session));
        return 0;
    } catch (const UsageError &e) {
        // Assigning replaces what to_err has gathered so far, so after an exception the error text
        // is the exception's message alone.
        err = usage_error(e.what());
    } catch (const CorpusError &e) {
        err = QByteArray("nurvelo-cli: ") + e.what() + "\n";
    } catch (const std::exception &e) {
        err = QByteArray("nurvelo-cli: ") + e.what() + "\n";
    }
    // Drops partial output, so a failed command leaves nothing in out. Text already handed to
    // stream_out cannot be taken back.
    out.clear();
    return 2;
}
