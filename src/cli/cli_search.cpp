/*
 * Runs the commands that read or analyse the text, each taking its arguments and options from the
 * CliSession. Arguments are parsed and checked first, then the engine is asked, and the session or
 * cli_output turns the rows into bytes. The search command differs from the others: it writes to a
 * sink while its rows are being built, so its options have to be settled before the first piece
 * goes out.
 */
#include "cli/cli_search.h"

#include "cli/cli_divisions.h"
#include "cli/cli_session.h"
#include "cli/cli_translations.h"
#include "cli/cli_usage_error.h"
#include "models/search_engine.h"
#include "models/translations/translation.h"

using cli_args::check;
using cli_args::expect_positional;
using cli_args::parse_number;

namespace cli_search {

// Works in two ways: with --in it searches the text of a translation and returns early, otherwise
// it searches the Quran text and adds the translation shown, if there is one, to each row.
void search(CliSession &session, const cli_output::Sink &out)
{
    expect_positional(session.options(), 1, 1);
    const QString query = session.arg(1).trimmed();
    cli_args::expect_query(query, session.has(QStringLiteral("--in")));
    const bool dark = session.flag("--dark");
    // The JSON form takes no script, so --script is not read with --json and the value below is a
    // mere filler.
    const bool json = session.flag("--json");
    // A wrong script is refused before any output.
    const cli_output::Script plain_script
        = json ? cli_output::Script::Simplified : session.script();
    // One scope at most: a surah, a juz or a page.
    const QStringList scopes
        = {QStringLiteral("--surah"), QStringLiteral("--juz"), QStringLiteral("--page")};
    if (cli_args::given_values(session.options(), scopes).size() > 1)
        throw UsageError(QStringLiteral("--surah, --juz and --page cannot be combined"));
    // An edition changes page numbers, so without --page it would have no effect on the search; it
    // is refused rather than ignored.
    if (session.has(QStringLiteral("--edition")) && !session.has(QStringLiteral("--page")))
        throw UsageError(QStringLiteral("--edition numbers the pages of --page: give both"));
    const std::optional<int> surah = session.surah_option();
    std::optional<VerseSpan> range;
    // Options that stand for no division are skipped. At most one scope was given, so the range is
    // set once at most.
    for (const QString &option : scopes) {
        const std::optional<DivisionKind> kind = cli_divisions::search_kind(option);
        if (kind && session.has(option))
            range = session.division_range(
                *kind,
                parse_number(session.value(option),
                             QStringLiteral("the ") + cli_divisions::name(*kind)));
    }
    const std::shared_ptr<const Translation> translation = session.shown_translation();
    if (session.has(QStringLiteral("--in"))) {
        const QString code = session.value(QStringLiteral("--in"));
        // With --in the rows show the translation searched, so --translation may repeat the same
        // code but not name another.
        if (translation && translation->info().code != code)
            throw UsageError(QStringLiteral("--in and --translation name different translations"));
        const cli_output::PendingSearch found = cli_translations::search(
            session.engine(), cli_translations::require(session.translations(), code), query, surah,
            dark, range);
        if (json)
            cli_output::json_search(found, true, out);
        else
            cli_output::plain_search(found, plain_script, true, out);
        return;
    }
    const SearchEngine &engine = session.engine();
    // A juz or page range and a surah cannot both be set here; with neither, the empty surah
    // leaves the search unrestricted.
    SearchEngine::PendingRows rows
        = range ? engine.search_rows(query, *range) : engine.search_rows(query, surah);
    cli_output::PendingSearch found = cli_output::pending(rows);
    // Replaces the row builder but keeps the size and total. The function holds a reference to
    // `rows`, so `found` must be used up before this method returns, as it is below.
    found.row = [&rows, dark](int i) { return cli_output::in_theme(rows.row(i), dark); };
    if (translation) {
        // Each verse's translation is looked up when its row is built, so no list of them is held.
        // The shared pointer is captured by value and keeps the translation loaded.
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

QByteArray surah(CliSession &session)
{
    expect_positional(session.options(), 1, 3);
    const int surah = parse_number(session.arg(1), QStringLiteral("the surah"));
    const SearchEngine &engine = session.engine();
    // The surah is checked before any rows are asked for.
    check(engine.validate_reference(surah));
    const QStringList words = session.highlight_words();
    // This count includes the command's name: "surah 2" makes 2, "surah 2 255" makes 3 and "surah
    // 2 255 257" makes 4.
    const int count = session.options().positional.size();
    if (count == 2)
        return session.rows(engine.search_by_surah(surah, words), 0);

    // Verse ranges stay within the surah, so no number can ask for millions of rows.
    const int first = parse_number(session.arg(2), QStringLiteral("the first ayah"));
    check(engine.validate_reference(surah, first));
    // Stays empty when no last ayah is given, which is how the engine is told so.
    std::optional<int> last;
    if (count == 4) {
        last = parse_number(session.arg(3), QStringLiteral("the last ayah"));
        check(engine.validate_reference(surah, *last));
    }
    return session.rows(engine.search_by_surah_ayah(surah, first, last, words), 0);
}

QByteArray context(CliSession &session)
{
    expect_positional(session.options(), 2, 2);
    const int surah = parse_number(session.arg(1), QStringLiteral("the surah"));
    const int ayah = parse_number(session.arg(2), QStringLiteral("the ayah"));
    check(session.engine().validate_reference(surah, ayah));
    // The total is 0, as in the surah command: there is no query whose matches could be counted.
    return session.rows(session.engine().get_ayah_with_context(surah, ayah), 0);
}

QByteArray normalize(const CliSession &session)
{
    // The argument is used as typed, without trimming. The normalizer is a static function, so no
    // text is loaded.
    expect_positional(session.options(), 1, 1);
    return (SearchEngine::_normalize_text(session.arg(1), session.flag("--preserve-hamza"))
            + QLatin1Char('\n'))
        .toUtf8();
}

QByteArray parse(const CliSession &session)
{
    expect_positional(session.options(), 1, 1);
    // Trimmed as the search command does it, so the parameters printed are for the same string a
    // search would use.
    return cli_output::json_params(SearchEngine::_parse_search_query(session.arg(1).trimmed()));
}

QByteArray words(CliSession &session)
{
    expect_positional(session.options(), 0, 0);
    const QString limit = session.value(QStringLiteral("--limit"));
    // Without --limit the whole word list is printed, otherwise as many common words as the number
    // asks for.
    const QStringList list = limit.isEmpty()
        ? session.engine().get_all_simplified_words()
        : session.engine().get_common_words(parse_number(limit, QStringLiteral("--limit")));
    // An empty list prints nothing, not a lone line break.
    return list.isEmpty() ? QByteArray()
                          : (list.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

} // namespace cli_search
