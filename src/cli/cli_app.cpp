#include "cli/cli_app.h"

#include "cli/cli_backups.h"
#include "cli/cli_divisions.h"
#include "cli/cli_hifz.h"
#include "cli/cli_mushaf.h"
#include "cli/cli_output.h"
#include "cli/cli_recitation.h"
#include "cli/cli_statistics.h"
#include "cli/cli_transfer.h"
#include "cli/cli_translations.h"
#include "cli/cli_usage_error.h"
#include "models/corpus_error.h"
#include "models/database/hifz_record.h"
#include "models/divisions/divisions.h"
#include "models/hifz/hifz_pages.h"
#include "models/hifz/review_schedule.h"
#include "models/mushaf/mushaf_pages.h"
#include "models/resource_layout.h"
#include "models/recitation/reciter_folder.h"
#include "models/search_engine.h"
#include "models/transfer/transfer_kind.h"
#include "models/translations/translation.h"
#include "models/translations/translation_library.h"
#include "utils/settings.h"
#include "utils/utf8.h"

#include <QFile>
#include <QMap>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

#include <unistd.h>

namespace {

struct Options
{
    QStringList positional;
    QMap<QString, QString> values; // --name VALUE
    QStringList flags; // --name
};

const QStringList kValueOptions
    = {QStringLiteral("--surah"),       QStringLiteral("--highlight"), QStringLiteral("--corpus"),
       QStringLiteral("--script"),      QStringLiteral("--limit"),     QStringLiteral("--data"),
       QStringLiteral("--translation"), QStringLiteral("--in"),        QStringLiteral("--juz"),
       QStringLiteral("--page"),        QStringLiteral("--edition"),   QStringLiteral("--date"),
       QStringLiteral("--dir"),         QStringLiteral("--from")};
const QStringList kFlagOptions
    = {QStringLiteral("--dark"), QStringLiteral("--json"),  QStringLiteral("--preserve-hamza"),
       QStringLiteral("--help"), QStringLiteral("--lines"), QStringLiteral("--all")};

Options parse_options(const QStringList &args)
{
    Options options;
    bool only_positional = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (only_positional || !arg.startsWith(QStringLiteral("--"))) {
            options.positional << arg;
            continue;
        }
        if (arg == QStringLiteral("--")) {
            only_positional = true;
            continue;
        }
        const int eq = arg.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? arg : arg.left(eq);
        if (kFlagOptions.contains(name) && eq < 0) {
            options.flags << name;
        } else if (kValueOptions.contains(name)) {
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

// A number in ASCII or Arabic-Indic digits, with a minus sign or none. A number out of the
// range of int saturates: the check of the command's range then names the range, for -1 as for
// 31 or for 99999999999.
int parse_number(const QString &text, const QString &what)
{
    QStringView digits = QStringView(text).trimmed();
    const bool negative = digits.startsWith(u'-') || digits.startsWith(QChar(0x2212));
    if (negative)
        digits = digits.mid(1);
    const bool number = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return c.category() == QChar::Number_DecimalDigit;
    });
    if (!number)
        throw UsageError(QStringLiteral("%1 must be a whole number, not \"%2\"").arg(what, text));
    qint64 value = 0;
    for (const QChar c : digits)
        value = qMin<qint64>(value * 10 + c.digitValue(),
                             qint64(std::numeric_limits<int>::max()) + 1);
    if (negative)
        return int(qMax<qint64>(-value, std::numeric_limits<int>::min()));
    return int(qMin<qint64>(value, std::numeric_limits<int>::max()));
}

// The options each command takes besides --corpus and --help; any other is refused.
const QMap<QString, QStringList> &options_of_commands()
{
    static const QMap<QString, QStringList> options = [] {
        const QString surah = QStringLiteral("--surah"), dark = QStringLiteral("--dark"),
                      json = QStringLiteral("--json"), script = QStringLiteral("--script"),
                      translation = QStringLiteral("--translation"),
                      highlight = QStringLiteral("--highlight"), data = QStringLiteral("--data"),
                      edition = QStringLiteral("--edition");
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
void expect_options(const Options &options)
{
    const QString &command = options.positional.first();
    const auto taken = options_of_commands().constFind(command);
    if (taken == options_of_commands().constEnd())
        return;
    QStringList given = options.values.keys() + options.flags;
    for (const QString &option : qAsConst(given)) {
        if (option != QStringLiteral("--corpus") && !taken->contains(option))
            throw UsageError(QStringLiteral("%1 does not take %2").arg(command, option));
    }
}

// A query that searches for nothing would list every verse.
void expect_query(const QString &query, bool in_translation)
{
    if (in_translation ? Translation::is_empty_query(query) : SearchEngine::is_empty_query(query))
        throw UsageError(QStringLiteral(
            "the query is empty: give letters to search for, not only operators or blanks"));
}

void expect_positional(const Options &options, int min, int max)
{
    const int n = options.positional.size() - 1; // the command itself comes first
    if (n < min || n > max)
        throw UsageError(
            QStringLiteral("wrong number of arguments for \"%1\"").arg(options.positional.first()));
}

void check(const std::pair<bool, QString> &verdict)
{
    if (!verdict.first)
        throw UsageError(verdict.second);
}

class Command
{
public:
    explicit Command(const Options &options) : m_options(options) { }

    bool is_download() const { return m_options.positional.first() == QStringLiteral("download"); }

    // download RECITER [--surah N | --juz N | --all]; its progress goes out as it comes.
    int download(const cli_recitation::Sink &out, const cli_recitation::Sink &err, bool terminal)
    {
        expect_positional(m_options, 1, 1);
        const int scopes = int(m_options.values.contains(QStringLiteral("--surah")))
            + int(m_options.values.contains(QStringLiteral("--juz"))) + int(flag("--all"));
        if (scopes != 1)
            throw UsageError(QStringLiteral("give one of --surah N, --juz N and --all"));
        cli_recitation::Request request;
        request.reciter = arg(1);
        if (m_options.values.contains(QStringLiteral("--surah")))
            request.surah = parse_number(m_options.values.value(QStringLiteral("--surah")),
                                         QStringLiteral("the surah"));
        if (m_options.values.contains(QStringLiteral("--juz")))
            request.juz = parse_number(m_options.values.value(QStringLiteral("--juz")),
                                       QStringLiteral("the juz"));
        request.root = reciters_root();
        request.from = m_options.values.value(QStringLiteral("--from"));
        request.terminal = terminal;
        return cli_recitation::download(divisions_as_shipped(), request, out, err);
    }

    bool is_transfer() const
    {
        const QString &command = m_options.positional.first();
        return command == QStringLiteral("export") || command == QStringLiteral("import");
    }

    // export/import KIND FILE; their lines go out as they come.
    int transfer(const cli_transfer::Sink &out, const cli_transfer::Sink &err)
    {
        expect_positional(m_options, 2, 2);
        const std::optional<TransferKind> kind = transfer_kind::from_key(arg(1));
        if (!kind)
            throw UsageError(
                QStringLiteral("KIND must be courses, notes, bookmarks, pinned or all, not \"%1\"")
                    .arg(arg(1)));
        cli_transfer::Request request;
        request.is_export = arg(0) == QStringLiteral("export");
        request.kind = *kind;
        request.file = arg(2);
        request.data_folder = m_options.values.value(QStringLiteral("--data"));
        return cli_transfer::run(request, engine(), out, err);
    }

    // Hands the command's output to `out`, a text search in pieces as its rows are built.
    void run(const cli_output::Sink &out)
    {
        if (m_options.positional.first() == QStringLiteral("search"))
            search(out);
        else
            out(run_whole());
    }

private:
    QByteArray run_whole()
    {
        const QString command = m_options.positional.first();
        if (command == QStringLiteral("surah"))
            return surah();
        if (command == QStringLiteral("context"))
            return context();
        if (command == QStringLiteral("normalize"))
            return normalize();
        if (command == QStringLiteral("parse"))
            return parse();
        if (command == QStringLiteral("words"))
            return words();
        if (command == QStringLiteral("where"))
            return where();
        if (command == QStringLiteral("page") && flag("--lines"))
            return page_lines();
        if (command == QStringLiteral("stats"))
            return stats();
        if (const std::optional<DivisionKind> kind = cli_divisions::listed_kind(command))
            return division(*kind);
        if (command == QStringLiteral("translations")) {
            expect_positional(m_options, 0, 0);
            return cli_translations::list(translations().catalogue(), flag("--json"));
        }
        if (command == QStringLiteral("backup")) {
            expect_positional(m_options, 0, 0);
            return cli_backups::backup(data_folder());
        }
        if (command == QStringLiteral("backups")) {
            expect_positional(m_options, 0, 0);
            return cli_backups::list(data_folder(), flag("--json"));
        }
        if (command == QStringLiteral("hifz"))
            return hifz();
        if (command == QStringLiteral("reciters")) {
            expect_positional(m_options, 0, 0);
            return cli_recitation::list(divisions_as_shipped(), reciters_root(), flag("--json"));
        }
        if (command == QStringLiteral("restore")) {
            expect_positional(m_options, 1, 1);
            return cli_backups::restore(data_folder(), arg(1));
        }
        throw UsageError(QStringLiteral("unknown command \"%1\"").arg(command));
    }

    const SearchEngine &engine()
    {
        if (!m_engine) {
            const QString folder = m_options.values.value(QStringLiteral("--corpus"));
            m_engine = std::make_unique<SearchEngine>(
                folder.isEmpty() ? SearchEngine() : SearchEngine::from_folder(folder));
        }
        return *m_engine;
    }

    const TranslationLibrary &translations()
    {
        if (!m_translations) {
            // Beside the text: resources/quran_text/ and resources/translations/.
            const QString folder = m_options.values.value(QStringLiteral("--corpus"));
            m_translations = folder.isEmpty()
                ? std::make_unique<TranslationLibrary>()
                : std::make_unique<TranslationLibrary>(folder + QStringLiteral("/../translations"));
        }
        return *m_translations;
    }

    // The divisions with the pages of the print --edition names.
    const Divisions &divisions()
    {
        const MushafPrint print = edition();
        if (print == MushafPrint::Madinah1421)
            return divisions_as_shipped();
        if (!m_divisions_in_print)
            m_divisions_in_print
                = std::make_unique<Divisions>(divisions_as_shipped().in_print(print));
        return *m_divisions_in_print;
    }

    const Divisions &divisions_as_shipped()
    {
        const QString folder = m_options.values.value(QStringLiteral("--corpus"));
        if (folder.isEmpty())
            return Divisions::of_running_program();
        // Beside the text: resources/quran_text/ and resources/divisions.txt.
        if (!m_divisions)
            m_divisions = std::make_unique<Divisions>(Divisions::load(
                folder + QStringLiteral("/../divisions.txt"), QStringLiteral("divisions.txt")));
        return *m_divisions;
    }

    MushafPrint edition() const
    {
        if (!m_options.values.contains(QStringLiteral("--edition")))
            return MushafPrint::Madinah1421;
        const std::optional<MushafPrint> print
            = cli_mushaf::print(m_options.values.value(QStringLiteral("--edition")));
        if (!print)
            throw UsageError(QStringLiteral("--edition must be 1421 or 1405"));
        return *print;
    }

    const MushafPages &mushaf()
    {
        const QString folder = m_options.values.value(QStringLiteral("--corpus"));
        if (folder.isEmpty())
            return MushafPages::of_running_program();
        // Beside the text: resources/quran_text/ and resources/mushaf.txt.
        if (!m_mushaf)
            m_mushaf = std::make_unique<MushafPages>(MushafPages::load(
                folder + QStringLiteral("/../mushaf.txt"), QStringLiteral("mushaf.txt")));
        return *m_mushaf;
    }

    // The translation --translation names, none without it.
    std::shared_ptr<const Translation> shown_translation()
    {
        const QString code = m_options.values.value(QStringLiteral("--translation"));
        if (!m_options.values.contains(QStringLiteral("--translation")))
            return nullptr;
        return cli_translations::require(translations(), code);
    }

    QString data_folder() const { return m_options.values.value(QStringLiteral("--data")); }
    QString reciters_root() const
    {
        const QString dir = m_options.values.value(QStringLiteral("--dir"));
        return dir.isEmpty() ? reciter_folder::root() : dir;
    }
    bool flag(const char *name) const { return m_options.flags.contains(QLatin1String(name)); }
    const QString &arg(int i) const { return m_options.positional.at(i); }

    cli_output::Script script() const
    {
        const QString value
            = m_options.values.value(QStringLiteral("--script"), QStringLiteral("simplified"));
        if (value == QStringLiteral("uthmani"))
            return cli_output::Script::Uthmani;
        if (value == QStringLiteral("simplified"))
            return cli_output::Script::Simplified;
        throw UsageError(QStringLiteral("--script must be uthmani or simplified"));
    }

    QByteArray rows(VerseResults rows, qint64 total)
    {
        for (VerseResult &row : rows)
            row = cli_output::in_theme(std::move(row), flag("--dark"));
        const std::shared_ptr<const Translation> translation = shown_translation();
        if (translation)
            cli_translations::fill(rows, *translation);
        return flag("--json") ? cli_output::json_rows(rows, total, bool(translation))
                              : cli_output::plain_rows(rows, total, script(), bool(translation));
    }

    void search(const cli_output::Sink &out)
    {
        expect_positional(m_options, 1, 1);
        const QString query = arg(1).trimmed();
        expect_query(query, m_options.values.contains(QStringLiteral("--in")));
        const bool dark = flag("--dark");
        const bool json = flag("--json");
        // A wrong script is refused before any output.
        const cli_output::Script plain_script = json ? cli_output::Script::Simplified : script();
        // One scope at most: a surah, a juz or a page.
        const QStringList scopes
            = {QStringLiteral("--surah"), QStringLiteral("--juz"), QStringLiteral("--page")};
        if (std::count_if(
                scopes.begin(), scopes.end(),
                [this](const QString &option) { return m_options.values.contains(option); })
            > 1)
            throw UsageError(QStringLiteral("--surah, --juz and --page cannot be combined"));
        if (m_options.values.contains(QStringLiteral("--edition"))
            && !m_options.values.contains(QStringLiteral("--page")))
            throw UsageError(QStringLiteral("--edition numbers the pages of --page: give both"));
        std::optional<int> surah;
        if (m_options.values.contains(QStringLiteral("--surah"))) {
            surah = parse_number(m_options.values.value(QStringLiteral("--surah")),
                                 QStringLiteral("the surah"));
            check(engine().validate_reference(*surah));
        }
        std::optional<VerseSpan> range;
        for (const QString &option : scopes) {
            const std::optional<DivisionKind> kind = cli_divisions::search_kind(option);
            if (kind && m_options.values.contains(option))
                range = division_range(
                    *kind,
                    parse_number(m_options.values.value(option),
                                 QStringLiteral("the ") + cli_divisions::name(*kind)));
        }
        const std::shared_ptr<const Translation> translation = shown_translation();
        if (m_options.values.contains(QStringLiteral("--in"))) {
            const QString code = m_options.values.value(QStringLiteral("--in"));
            if (translation && translation->info().code != code)
                throw UsageError(
                    QStringLiteral("--in and --translation name different translations"));
            const cli_output::PendingSearch found = cli_translations::search(
                engine(), cli_translations::require(translations(), code), query, surah, dark,
                range);
            if (json)
                cli_output::json_search(found, true, out);
            else
                cli_output::plain_search(found, plain_script, true, out);
            return;
        }
        SearchEngine::PendingRows rows
            = range ? engine().search_rows(query, *range) : engine().search_rows(query, surah);
        cli_output::PendingSearch found = cli_output::pending(rows);
        found.row = [&rows, dark](int i) { return cli_output::in_theme(rows.row(i), dark); };
        if (translation) {
            found.row = [&rows, translation, dark](int i) {
                VerseResult row = cli_output::in_theme(rows.row(i), dark);
                row.translation = translation->text(row.surah, row.ayah);
                return row;
            };
        }
        if (json)
            cli_output::json_search(found, bool(translation), out);
        else
            cli_output::plain_search(found, plain_script, bool(translation), out);
    }

    QByteArray surah()
    {
        expect_positional(m_options, 1, 3);
        const int surah = parse_number(arg(1), QStringLiteral("the surah"));
        check(engine().validate_reference(surah));
        const QStringList words = highlight_words();
        if (m_options.positional.size() == 2)
            return rows(engine().search_by_surah(surah, words), 0);

        // Verse ranges stay within the surah, so no number can ask for millions of rows.
        const int first = parse_number(arg(2), QStringLiteral("the first ayah"));
        check(engine().validate_reference(surah, first));
        std::optional<int> last;
        if (m_options.positional.size() == 4) {
            last = parse_number(arg(3), QStringLiteral("the last ayah"));
            check(engine().validate_reference(surah, *last));
        }
        return rows(engine().search_by_surah_ayah(surah, first, last, words), 0);
    }

    QStringList highlight_words() const
    {
        QStringList words;
        const QString highlight = m_options.values.value(QStringLiteral("--highlight"));
        for (const QString &word : highlight.split(QLatin1Char(','), Qt::SkipEmptyParts))
            words << word.trimmed();
        return words;
    }

    // The verses of a division number `kind` N, across surah boundaries.
    QByteArray division(DivisionKind kind)
    {
        expect_positional(m_options, 1, 1);
        const VerseSpan range = division_range(
            kind, parse_number(arg(1), QStringLiteral("the ") + cli_divisions::name(kind)));
        return rows(engine().search_by_range(range, highlight_words()), 0);
    }

    // A page's lines as the mushaf has them; they are the 1421 print's.
    QByteArray page_lines()
    {
        expect_positional(m_options, 1, 1);
        for (const char *option : {"--highlight", "--dark", "--script", "--translation"}) {
            if (m_options.values.contains(QLatin1String(option)) || flag(option))
                throw UsageError(
                    QStringLiteral("--lines does not take %1").arg(QLatin1String(option)));
        }
        if (edition() != MushafPrint::Madinah1421)
            throw UsageError(
                QStringLiteral("--lines shows the lines of the 1421 print: --edition 1405 does "
                               "not go with it"));
        const int page = parse_number(arg(1), QStringLiteral("the page"));
        check(cli_mushaf::validate(mushaf(), page));
        return cli_mushaf::lines(mushaf(), page, flag("--json"));
    }

    VerseSpan division_range(DivisionKind kind, int number)
    {
        check(cli_divisions::validate(divisions(), kind, number));
        return *divisions().range(kind, number);
    }

    QByteArray where()
    {
        expect_positional(m_options, 2, 2);
        const int surah = parse_number(arg(1), QStringLiteral("the surah"));
        const int ayah = parse_number(arg(2), QStringLiteral("the ayah"));
        check(cli_divisions::validate(divisions(), surah, ayah));
        return cli_divisions::where(divisions(), surah, ayah, flag("--json"));
    }

    // Where the verses of a search fall; the scope is the whole text or one surah.
    QByteArray stats()
    {
        expect_positional(m_options, 1, 1);
        expect_query(arg(1).trimmed(), false);
        std::optional<int> surah;
        if (m_options.values.contains(QStringLiteral("--surah"))) {
            surah = parse_number(m_options.values.value(QStringLiteral("--surah")),
                                 QStringLiteral("the surah"));
            check(engine().validate_reference(*surah));
        }
        return cli_statistics::stats(engine(), divisions(), arg(1).trimmed(), surah,
                                     flag("--json"));
    }

    QByteArray context()
    {
        expect_positional(m_options, 2, 2);
        const int surah = parse_number(arg(1), QStringLiteral("the surah"));
        const int ayah = parse_number(arg(2), QStringLiteral("the ayah"));
        check(engine().validate_reference(surah, ayah));
        return rows(engine().get_ayah_with_context(surah, ayah), 0);
    }

    QByteArray normalize() const
    {
        expect_positional(m_options, 1, 1);
        return (SearchEngine::_normalize_text(arg(1), flag("--preserve-hamza")) + QLatin1Char('\n'))
            .toUtf8();
    }

    QByteArray parse() const
    {
        expect_positional(m_options, 1, 1);
        return cli_output::json_params(SearchEngine::_parse_search_query(arg(1).trimmed()));
    }

    QByteArray words()
    {
        expect_positional(m_options, 0, 0);
        const QString limit = m_options.values.value(QStringLiteral("--limit"));
        const QStringList list = limit.isEmpty()
            ? engine().get_all_simplified_words()
            : engine().get_common_words(parse_number(limit, QStringLiteral("--limit")));
        return list.isEmpty() ? QByteArray()
                              : (list.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    }

    // hifz due|progress|grade|undo|history|add: the memorization schedule of the store.
    QByteArray hifz()
    {
        if (m_options.positional.size() < 2)
            throw UsageError(QStringLiteral(
                "hifz needs what to do: due, progress, grade, undo, history or add"));
        const QString what = arg(1);
        const QStringList given = m_options.values.keys() + m_options.flags;
        const auto takes = [&](const QStringList &options) {
            for (const QString &option : given) {
                if (option != QStringLiteral("--corpus") && option != QStringLiteral("--data")
                    && !options.contains(option))
                    throw UsageError(QStringLiteral("hifz %1 does not take %2").arg(what, option));
            }
        };
        const auto positional = [&](int count) {
            if (m_options.positional.size() - 2 != count)
                throw UsageError(
                    QStringLiteral("wrong number of arguments for \"hifz %1\"").arg(what));
        };
        const QString json = QStringLiteral("--json"), date = QStringLiteral("--date");
        if (what == QStringLiteral("due") || what == QStringLiteral("progress")) {
            takes({json, date});
            positional(0);
            QDate day = QDate::currentDate();
            if (m_options.values.contains(date)) {
                const std::optional<QDate> given_day
                    = cli_hifz::parse_date(m_options.values.value(date));
                if (!given_day)
                    throw UsageError(
                        QStringLiteral("--date must be a day as YYYY-MM-DD, not \"%1\"")
                            .arg(m_options.values.value(date)));
                day = *given_day;
            }
            return what == QStringLiteral("due")
                ? cli_hifz::due(hifz_context(), day, flag("--json"))
                : cli_hifz::progress(hifz_context(), day, flag("--json"));
        }
        if (what == QStringLiteral("grade")) {
            takes({date});
            positional(2);
            const int page = parse_number(arg(2), QStringLiteral("the page"));
            const int grade = parse_number(arg(3), QStringLiteral("the grade"));
            return cli_hifz::grade(hifz_context(), page, grade, review_time());
        }
        if (what == QStringLiteral("undo") || what == QStringLiteral("history")) {
            takes(what == QStringLiteral("history") ? QStringList{json} : QStringList{});
            positional(1);
            const int page = parse_number(arg(2), QStringLiteral("the page"));
            return what == QStringLiteral("undo")
                ? cli_hifz::undo(hifz_context(), page)
                : cli_hifz::history(hifz_context(), page, flag("--json"));
        }
        if (what == QStringLiteral("add"))
            return hifz_add();
        throw UsageError(QStringLiteral("unknown hifz command \"%1\": use due, progress, grade, "
                                        "undo, history or add")
                             .arg(what));
    }

    // hifz add --page N | --surah N | --juz N: one page, or every page a surah or juz is on.
    QByteArray hifz_add()
    {
        const QStringList scopes
            = {QStringLiteral("--page"), QStringLiteral("--surah"), QStringLiteral("--juz")};
        QStringList given;
        for (const QString &scope : scopes) {
            if (m_options.values.contains(scope))
                given << scope;
        }
        for (const QString &option : m_options.flags + m_options.values.keys()) {
            if (!scopes.contains(option) && option != QStringLiteral("--data")
                && option != QStringLiteral("--date") && option != QStringLiteral("--corpus"))
                throw UsageError(QStringLiteral("hifz add does not take %1").arg(option));
        }
        if (given.size() != 1 || m_options.positional.size() != 2)
            throw UsageError(QStringLiteral("hifz add takes one of --page N, --surah N, --juz N"));
        const QString scope = given.first();
        QVector<int> pages;
        QString what;
        if (scope == QStringLiteral("--page")) {
            const int page
                = parse_number(m_options.values.value(scope), QStringLiteral("the page"));
            if (page < 1 || page > hifz_record::page_count)
                throw UsageError(QStringLiteral("the page must be between 1 and %1")
                                     .arg(hifz_record::page_count));
            pages = {page};
            what = QStringLiteral("page %1").arg(page);
        } else if (scope == QStringLiteral("--surah")) {
            const int surah
                = parse_number(m_options.values.value(scope), QStringLiteral("the surah"));
            pages = hifz_pages::of_surah(divisions_as_shipped(), surah);
            if (pages.isEmpty())
                throw UsageError(QStringLiteral("the surah must be between 1 and %1")
                                     .arg(divisions_as_shipped().surah_count()));
            what = QStringLiteral("surah %1").arg(surah);
        } else {
            const int juz = parse_number(m_options.values.value(scope), QStringLiteral("the juz"));
            check(cli_divisions::validate(divisions_as_shipped(), DivisionKind::Juz, juz));
            pages = hifz_pages::of_juz(divisions_as_shipped(), juz);
            what = QStringLiteral("juz %1").arg(juz);
        }
        return cli_hifz::add(hifz_context(), pages, what, review_time());
    }

    // The time --date gives (YYYY-MM-DDTHH:MM), else now to the second.
    QDateTime review_time() const
    {
        const QString date = QStringLiteral("--date");
        if (!m_options.values.contains(date)) {
            QDateTime now = QDateTime::currentDateTime();
            now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
            return now;
        }
        const std::optional<QDateTime> given = cli_hifz::parse_time(m_options.values.value(date));
        if (!given)
            throw UsageError(
                QStringLiteral("--date must be a local time as YYYY-MM-DDTHH:MM, not \"%1\"")
                    .arg(m_options.values.value(date)));
        return *given;
    }

    // The pages are the 1421 print's whatever --edition says: the store's cards are its pages.
    cli_hifz::Context hifz_context()
    {
        cli_hifz::Context context;
        context.data_folder = data_folder();
        context.divisions = &divisions_as_shipped();
        context.surah_names = surah_names();
        context.retention = review_schedule::retention_of(
            AppSettings().get(review_schedule::retention_setting()));
        return context;
    }

    // The surahs' names from chapters.txt alone, without reading the whole text.
    QStringList surah_names() const
    {
        const QString folder = m_options.values.value(QStringLiteral("--corpus"));
        const QString path = folder.isEmpty() ? ResourceLayout::of_running_program().resolve(
                                 QStringLiteral("../resources/quran_text/chapters.txt"))
                                              : folder + QStringLiteral("/chapters.txt");
        QFile file(path);
        QStringList names;
        if (!file.open(QIODevice::ReadOnly))
            return names;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QString name = QString::fromUtf8(line).trimmed();
            if (!name.isEmpty())
                names << name;
        }
        return names;
    }

    const Options &m_options;
    std::unique_ptr<SearchEngine> m_engine;
    std::unique_ptr<TranslationLibrary> m_translations;
    std::unique_ptr<Divisions> m_divisions;
    std::unique_ptr<Divisions> m_divisions_in_print;
    std::unique_ptr<MushafPages> m_mushaf;
};

} // namespace

QString CliApp::usage()
{
    return QStringLiteral(
        "usage: nurvelo-cli COMMAND [ARGUMENTS] [OPTIONS]\n"
        "\n"
        "commands:\n"
        "  search QUERY [--surah N] [--dark] [--json]   search the text (query operators: # % @ ! "
        "?)\n"
        "  search QUERY --in CODE [--surah N] [--dark] [--json]\n"
        "                                               search the translation CODE instead:\n"
        "                                               case and the accents of Latin and\n"
        "                                               Cyrillic letters are ignored, # and %\n"
        "                                               work on words (not in Chinese); rows in\n"
        "                                               verse order, the matches marked in\n"
        "                                               \"translation\"\n"
        "  search QUERY --juz N | --page N [--edition 1421|1405] [--in CODE] [--dark] [--json]\n"
        "                                               search one juz (1-30) or one page\n"
        "                                               (1-604) only; \"total\" counts the\n"
        "                                               occurrences in it, as with --surah\n"
        "  surah N [FIRST [LAST]] [--highlight W1,W2,...] [--dark] [--json]\n"
        "                                               list a surah or a range of its verses\n"
        "  juz N [--highlight W1,W2,...] [--dark] [--json]\n"
        "                                               list juz N (1-30) as one list across\n"
        "                                               surahs, in the forms of surah\n"
        "  hizb N [--highlight W1,W2,...] [--dark] [--json]\n"
        "                                               list hizb N (1-60), half a juz\n"
        "  page N [--edition 1421|1405] [--highlight W1,W2,...] [--dark] [--json]\n"
        "                                               list page N (1-604) of the Madinah\n"
        "                                               mushaf\n"
        "  page N --lines [--json]                      page N's lines as the mushaf of the 1421\n"
        "                                               print has them: line number, kind\n"
        "                                               (header, basmalah or text) and text,\n"
        "                                               separated by tabs; in JSON also each\n"
        "                                               line's verses\n"
        "  manzil N [--highlight W1,W2,...] [--dark] [--json]\n"
        "                                               list manzil N (1-7), a seventh of the "
        "text\n"
        "  where SURAH AYAH [--edition 1421|1405] [--json]\n"
        "                                               where a verse lies: juz, hizb, quarter of\n"
        "                                               the hizb (1-4), page, manzil, ruku (1-556\n"
        "                                               through the text), sajdah, and its "
        "surah's\n"
        "                                               revelation (meccan or medinan) and order\n"
        "  stats QUERY [--surah N] [--json]             where a search's verses fall: totals, the\n"
        "                                               Meccan and Medinan split, the verses and\n"
        "                                               occurrences of each surah with matches\n"
        "                                               and the occurrences of each juz; what\n"
        "                                               the query meant; and when nothing\n"
        "                                               matches, queries to try instead (close\n"
        "                                               words of the text, the other hamza\n"
        "                                               setting) with their verses\n"
        "  context SURAH AYAH [--json]                  a verse with twelve verses on either side\n"
        "  translations [--json]                        the translations: code, name, translator,\n"
        "                                               source, licence and direction (ltr or\n"
        "                                               rtl), separated by tabs\n"
        "  normalize TEXT [--preserve-hamza]            the normalized form of a text\n"
        "  parse QUERY                                  the parsed query as JSON\n"
        "  words [--limit N]                            the words of the text, most frequent "
        "first\n"
        "  reciters [--dir DIR] [--json]                the reciters one can download: folder,\n"
        "                                               English and Arabic name, style, kbps,\n"
        "                                               verses of the 6,236 on disk and their\n"
        "                                               bytes, separated by tabs\n"
        "  download RECITER --surah N | --juz N | --all [--dir DIR] [--from BASE_URL]\n"
        "                                               fetch a reciter's verse files (RECITER\n"
        "                                               is a folder \"reciters\" lists) into\n"
        "                                               DIR/RECITER, skipping those on disk;\n"
        "                                               exit status 0 when all asked for is on\n"
        "                                               disk, 1 when the server lacks some, 2\n"
        "                                               when the network or the disk failed\n"
        "  export KIND FILE [--data DIR]                back the reader's data up into a ZIP file\n"
        "  import KIND FILE [--data DIR]                merge such a ZIP file into the data\n"
        "        KIND is courses, notes, bookmarks, pinned or all (a full backup). Progress\n"
        "        lines go to the output as \"• message\"; \"• Export failed: ...\" or\n"
        "        \"• Import failed: ...\" goes to the error stream with exit status 2.\n"
        "  backup [--data DIR]                          make an automatic backup of the data now\n"
        "                                               and print its path\n"
        "  backups [--data DIR] [--json]                list the automatic backups, newest first:\n"
        "                                               time, bytes, notes, courses, bookmarks,\n"
        "                                               words and path, separated by tabs\n"
        "  restore FILE [--data DIR]                    put a backup in place of the data, after\n"
        "                                               checking it; the replaced data is saved\n"
        "                                               as one more backup\n"
        "  hifz due [--date YYYY-MM-DD] [--json] [--data DIR]\n"
        "                                               the memorized pages due for review on the\n"
        "                                               day (default today) or before, most\n"
        "                                               overdue first: page, surah, surah name,\n"
        "                                               juz, strength (the chance of recall, in\n"
        "                                               per cent), days since the last review,\n"
        "                                               days overdue and due date, separated by\n"
        "                                               tabs\n"
        "  hifz progress [--date YYYY-MM-DD] [--json] [--data DIR]\n"
        "                                               pages memorized, pages in each state\n"
        "                                               (not-memorized, learning, strong, due,\n"
        "                                               overdue, forgotten), the streak of days\n"
        "                                               with a review, and each juz's counts\n"
        "  hifz grade PAGE 1|2|3|4 [--date YYYY-MM-DDTHH:MM] [--data DIR]\n"
        "                                               record a review of a page (1 again, 2\n"
        "                                               hard, 3 good, 4 easy; default now) and\n"
        "                                               print its next review date; a time\n"
        "                                               before the page's last review is refused\n"
        "  hifz undo PAGE [--data DIR]                  take the page's last grade back\n"
        "  hifz history PAGE [--json] [--data DIR]      the page's grades: time, grade, its name,\n"
        "                                               the interval in days that followed and\n"
        "                                               the due date, separated by tabs\n"
        "  hifz add --page N | --surah N | --juz N [--date YYYY-MM-DDTHH:MM] [--data DIR]\n"
        "                                               add a page, or every page a surah or a\n"
        "                                               juz lies on, to the memorized pages (due\n"
        "                                               for their first review from that day)\n"
        "        The pages are those of the 1421 print. The schedule is FSRS-5 at the desired\n"
        "        retention of the window's settings (0.90 unless changed).\n"
        "        import, backup, restore and hifz grade, undo and add refuse with exit status 2\n"
        "        while the Nurvelo window runs on the data folder or another command writes to\n"
        "        it; the other commands work at any time.\n"
        "\n"
        "options:\n"
        "  --corpus DIR        read chapters.txt, uthmani.txt and simplified.txt from DIR, the\n"
        "                      translations from DIR/../translations and the divisions from\n"
        "                      DIR/../divisions.txt\n"
        "  --data DIR          the folder that holds quran_notes.db (default: the program's\n"
        "                      own data folder, ~/.local/share/KAVRON/Nurvelo on Linux)\n"
        "  --dir DIR           the reciters' folders (default: the setting of the window, else\n"
        "                      audio/ in the data folder)\n"
        "  --from BASE_URL     where the reciters' folders lie online (default: the setting of\n"
        "                      the window, else the public verse-by-verse archive); https://\n"
        "                      only, plain http:// for this machine (127.0.0.1, localhost)\n"
        "  --edition 1421|1405   the print whose page numbers where, page and search --page use:\n"
        "                      1421 (the default) is the Madinah print of 1421 AH, whose lines\n"
        "                      page --lines shows and the window numbers its pages by; 1405 is\n"
        "                      the older Madinah print of 1405 AH (the numbers of the Tanzil\n"
        "                      metadata), which begins 25 of its 604 pages on another verse\n"
        "  --script uthmani|simplified   the text of the plain output (default simplified)\n"
        "  --translation CODE  show a translation with search, surah, context, juz, hizb, page\n"
        "                      and manzil: a line under each verse, \"translation\" in each\n"
        "                      JSON row; CODE is bn, en, es, fr, id, ru, sv, tr, ur, zh or\n"
        "                      transliteration (an unknown code ends with exit status 2)\n"
        "  --help              this text\n");
}

namespace {

QByteArray usage_error(const char *message)
{
    return QByteArray("nurvelo-cli: ") + message
        + "\nRun \"nurvelo-cli --help\" for the commands and their options.\n";
}

} // namespace

int CliApp::run_argv(int argc, const char *const argv[], QByteArray &out, QByteArray &err,
                     const std::function<void(const QByteArray &)> &stream_out)
{
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        QString arg;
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
    return run(args, out, err, {});
}

int CliApp::run(const QStringList &args, QByteArray &out, QByteArray &err,
                const std::function<void(const QByteArray &)> &stream_out)
{
    out.clear();
    err.clear();
    try {
        const Options options = parse_options(args);
        if (options.flags.contains(QStringLiteral("--help"))) {
            out = usage().toUtf8();
            return 0;
        }
        if (options.positional.isEmpty())
            throw UsageError(QStringLiteral("no command given"));
        expect_options(options);
        Command command(options);
        if (command.is_download()) {
            const cli_recitation::Sink to_out = [&](const QByteArray &text) {
                if (stream_out)
                    stream_out(text);
                else
                    out += text;
            };
            const cli_recitation::Sink to_err = [&](const QByteArray &text) { err += text; };
            // A progress line that rewrites itself is for a person watching a terminal.
            return command.download(to_out, to_err, stream_out && ::isatty(STDOUT_FILENO));
        }
        if (command.is_transfer()) {
            const cli_transfer::Sink to_out = [&](const QByteArray &text) {
                if (stream_out)
                    stream_out(text);
                else
                    out += text;
            };
            const cli_transfer::Sink to_err = [&](const QByteArray &text) { err += text; };
            return command.transfer(to_out, to_err);
        }
        command.run([&](const QByteArray &text) {
            if (stream_out)
                stream_out(text);
            else
                out += text;
        });
        return 0;
    } catch (const UsageError &e) {
        err = usage_error(e.what());
    } catch (const CorpusError &e) {
        err = QByteArray("nurvelo-cli: ") + e.what() + "\n";
    } catch (const std::exception &e) {
        err = QByteArray("nurvelo-cli: ") + e.what() + "\n";
    }
    out.clear();
    return 2;
}
