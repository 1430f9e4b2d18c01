/*
 * Counts where a query is found and prints the figures as text or JSON. The session overload
 * checks the command line, and the other one runs the search, reduces its rows to verse references
 * with occurrence counts, and has the statistics computed from those. When nothing is found it
 * also collects suggestions. Both printers receive the same finished values, so a new figure has
 * to be added to each of them.
 */
#include "cli/cli_statistics.h"

#include "cli/cli_output.h"
#include "cli/cli_session.h"
#include "models/divisions/divisions.h"
#include "models/search_engine.h"
#include "models/statistics/query_meaning.h"
#include "models/statistics/search_statistics.h"
#include "models/statistics/search_suggestions.h"
#include "utils/json_writer.h"

namespace cli_statistics {

namespace {

// Every key is written in each case, with empty arrays where there is nothing to list, so a script
// need not test whether a key exists.
QByteArray json_text(const QString &query, const query_meaning::Meaning &meaning,
                     const SearchStatistics &stats, const QVector<SearchSuggestion> &suggestions)
{
    JsonWriter writer;
    // Writes one named object with its two counts; it must be called while the outer object is
    // open, between other members.
    const auto place = [&](const QString &name, const FoundCount &count) {
        writer.key(name)
            .begin_object()
            .member(QStringLiteral("verses"), count.verses)
            .member(QStringLiteral("occurrences"), count.occurrences)
            .end_object();
    };
    writer.begin_object()
        .member(QStringLiteral("query"), query)
        .member(QStringLiteral("kind"), query_meaning::kind_key(meaning.kind))
        .member(QStringLiteral("normalized"), meaning.normalized)
        .member(QStringLiteral("verses"), stats.verses)
        .member(QStringLiteral("occurrences"), stats.occurrences)
        .member(QStringLiteral("surahs"), stats.surahs);
    place(QStringLiteral("meccan"), stats.meccan);
    place(QStringLiteral("medinan"), stats.medinan);
    writer.key(QStringLiteral("per_surah")).begin_array();
    for (const SurahCount &surah : stats.per_surah)
        writer.begin_object()
            .member(QStringLiteral("surah"), surah.surah)
            .member(QStringLiteral("verses"), surah.verses)
            .member(QStringLiteral("occurrences"), surah.occurrences)
            .end_object();
    // Closes one array and opens the next in the same chain; each begin needs its end in this
    // order for the JSON to be well formed.
    writer.end_array().key(QStringLiteral("per_juz")).begin_array();
    // The list is indexed from 0 and juz are numbered from 1, so entry 0 is printed as juz 1. A
    // juz without a match is written too if the list holds it.
    for (int juz = 0; juz < stats.per_juz.size(); ++juz)
        writer.begin_object()
            .member(QStringLiteral("juz"), juz + 1)
            .member(QStringLiteral("occurrences"), stats.per_juz.at(juz))
            .end_object();
    writer.end_array().key(QStringLiteral("suggestions")).begin_array();
    for (const SearchSuggestion &suggestion : suggestions)
        writer.begin_object()
            .member(QStringLiteral("text"), suggestion.query)
            .member(QStringLiteral("verses"), suggestion.verses)
            .end_object();
    writer.end_array().end_object();
    return writer.data() + '\n';
}

// A column of numbers right-aligned under its heading.
QString cell(qint64 number, int width)
{
    // Pads on the left and does not cut: 7 in a width of 5 becomes four blanks and the digit,
    // while a number wider than the column is printed whole.
    return QString::number(number).rightJustified(width);
}

// The summary lines are always printed; the tables and the suggestions appear when they have
// something to show.
QByteArray plain_text(const SearchEngine &engine, const QString &query,
                      const query_meaning::Meaning &meaning, const SearchStatistics &stats,
                      const QVector<SearchSuggestion> &suggestions)
{
    QString out;
    out += QStringLiteral("query: ") + query + u'\n';
    out += QStringLiteral("kind: ") + query_meaning::kind_key(meaning.kind) + u'\n';
    out += QStringLiteral("normalized: ") + meaning.normalized + u'\n';
    out += QStringLiteral("verses: %1, occurrences: %2, surahs: %3\n")
               .arg(stats.verses)
               .arg(stats.occurrences)
               .arg(stats.surahs);
    // Takes any type with `verses` and `occurrences`. Each count gets its own noun form, as in "1
    // verse, 2 occurrences".
    const auto verses_and_occurrences = [](const auto &count) -> QString {
        return cli_output::counted(count.verses, QStringLiteral("verse"), QStringLiteral("verses"))
            + QStringLiteral(", ")
            + cli_output::counted(count.occurrences, QStringLiteral("occurrence"),
                                  QStringLiteral("occurrences"));
    };
    out += QStringLiteral("meccan: ") + verses_and_occurrences(stats.meccan) + u'\n';
    out += QStringLiteral("medinan: ") + verses_and_occurrences(stats.medinan) + u'\n';
    // Guards both tables: without a match in any surah the juz table would be nothing but zeros.
    if (!stats.per_surah.isEmpty()) {
        out += QStringLiteral("\nsurah  verses  occurrences  name\n");
        // The widths follow the heading: 5 for "surah", 8 for two blanks and "verses", 13 for two
        // blanks and "occurrences". A change to the heading needs the same change here.
        for (const SurahCount &surah : stats.per_surah)
            out += cell(surah.surah, 5) + cell(surah.verses, 8) + cell(surah.occurrences, 13)
                + QStringLiteral("  ") + engine.get_chapter_name(surah.surah) + u'\n';
        out += QStringLiteral("\njuz  occurrences\n");
        // Laid out in the same way, with 3 for "juz" and 13 for the count.
        for (int juz = 0; juz < stats.per_juz.size(); ++juz)
            out += cell(juz + 1, 3) + cell(stats.per_juz.at(juz), 13) + u'\n';
    }
    if (!suggestions.isEmpty()) {
        out += QStringLiteral("\nnothing matches; try:\n");
        // Both values go into one arg() call, which fills the places in a single pass, so a
        // percent sign with a digit inside a suggestion is left as it is.
        for (const SearchSuggestion &suggestion : suggestions)
            out += QStringLiteral("  %1  (%2)\n")
                       .arg(suggestion.query,
                            cli_output::counted(suggestion.verses, QStringLiteral("verse"),
                                                QStringLiteral("verses")));
    }
    return out.toUtf8();
}

} // namespace

// An empty `surah` counts over the whole text. The divisions supply what the verse references
// alone do not tell, such as the juz.
QByteArray stats(const SearchEngine &engine, const Divisions &divisions, const QString &query,
                 std::optional<int> surah, bool json)
{
    const SearchEngine::PendingRows rows = engine.search_rows(query, surah);
    QVector<FoundVerse> found;
    found.reserve(rows.size());
    // Reads the reference and the count of each row and does not build the row itself, so no verse
    // text is prepared for a mere count.
    for (int i = 0; i < rows.size(); ++i) {
        const VerseRef verse = rows.verse(i);
        found.append({verse.surah, verse.ayah, rows.occurrences(i)});
    }
    const SearchStatistics statistics = statistics_of(found, divisions);
    QVector<SearchSuggestion> suggestions;
    // The word indexes are built in this branch alone, so a query that matches does not pay for
    // them.
    if (found.isEmpty()) {
        WordIndexes indexes(engine);
        // Each candidate is searched within the same surah as the query, so the verse count shown
        // beside a suggestion is what the user would get by repeating the command with it.
        suggestions = search_suggestions(indexes, query, [&](const QString &candidate) {
            return engine.search_rows(candidate, surah).size();
        });
    }
    // Depends on the query alone, not on what was found, so it is available for a query without
    // matches too.
    const query_meaning::Meaning meaning = query_meaning::of(query);
    return json ? json_text(query, meaning, statistics, suggestions)
                : plain_text(engine, query, meaning, statistics, suggestions);
}

QByteArray stats(CliSession &session)
{
    cli_args::expect_positional(session.options(), 1, 1);
    const QString query = session.arg(1).trimmed();
    // Checked before the surah option, which may load the text.
    cli_args::expect_query(query, false);
    const std::optional<int> surah = session.surah_option();
    // Uses the divisions of the print --edition names, so a wrong edition is refused here even
    // though no pages are printed.
    return stats(session.engine(), session.divisions(), query, surah, session.flag("--json"));
}

} // namespace cli_statistics
