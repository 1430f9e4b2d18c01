/*
 * Prints the lines of one mushaf page, as tab-separated text or as one JSON object. The overload
 * taking a session checks the arguments, the options, the print and the page number, then hands
 * the pages to the overload that writes, which does no range check of its own. Both output forms
 * walk the same lines and name their kinds through one helper.
 */
#include "cli/cli_mushaf.h"

#include "cli/cli_session.h"
#include "cli/cli_usage_error.h"
#include "models/mushaf/mushaf_pages.h"
#include "utils/json_writer.h"

namespace cli_mushaf {

namespace {

// These words are part of the output in both forms, so changing one changes what scripts read. The
// switch has no default, which lets a compiler warn about a kind without a case; a value outside
// the enum gives an empty string.
QString kind_name(MushafLineKind kind)
{
    switch (kind) {
    case MushafLineKind::Header:
        return QStringLiteral("header");
    case MushafLineKind::Basmalah:
        return QStringLiteral("basmalah");
    case MushafLineKind::Text:
        return QStringLiteral("text");
    }
    return {};
}

} // namespace

// Only the exact text matches. Anything else gives no value instead of falling back to a print,
// which leaves the refusal to the caller.
std::optional<MushafPrint> print(const QString &edition)
{
    if (edition == QStringLiteral("1421"))
        return MushafPrint::Madinah1421;
    if (edition == QStringLiteral("1405"))
        return MushafPrint::Madinah1405;
    return std::nullopt;
}

// The upper limit is asked of the pages themselves, so the check and its message follow the data
// loaded. The text is empty when the page exists.
std::pair<bool, QString> validate(const MushafPages &pages, int page)
{
    if (page >= 1 && page <= pages.page_count())
        return {true, QString()};
    return {false, QStringLiteral("the page must be between 1 and %1").arg(pages.page_count())};
}

QByteArray lines(const MushafPages &pages, int page, bool json)
{
    if (!json) {
        QString out;
        for (const MushafLine &line : pages.lines(page)) {
            out += QString::number(line.number) + QLatin1Char('\t') + kind_name(line.kind)
                + QLatin1Char('\t') + line.text() + QLatin1Char('\n');
        }
        return out.toUtf8();
    }
    JsonWriter writer;
    writer.begin_object().member(QStringLiteral("page"), page).key(QStringLiteral("lines"));
    writer.begin_array();
    for (const MushafLine &line : pages.lines(page)) {
        writer.begin_object()
            .member(QStringLiteral("line"), line.number)
            .member(QStringLiteral("kind"), kind_name(line.kind))
            .member(QStringLiteral("centred"), line.centred)
            .member(QStringLiteral("text"), line.text())
            .member(QStringLiteral("surah"), line.surah)
            .key(QStringLiteral("verses"))
            .begin_array();
        // Remembers the verse written last, so a run of words from one verse gives one entry:
        // words of 112:1, 112:1 and 112:2 give two. Only neighbours are compared, which is enough
        // while a verse's words stand together.
        VerseRef last;
        for (const MushafWord &word : line.words) {
            // Words with surah 0 carry no verse to list and are passed over without touching
            // `last`, so one inside a verse does not make that verse appear twice.
            if (word.verse.surah == 0 || word.verse == last)
                continue;
            last = word.verse;
            writer.begin_object()
                .member(QStringLiteral("surah"), last.surah)
                .member(QStringLiteral("ayah"), last.ayah)
                .end_object();
        }
        writer.end_array().end_object();
    }
    writer.end_array().end_object();
    return writer.data() + '\n';
}

QByteArray lines(CliSession &session)
{
    cli_args::expect_positional(session.options(), 1, 1);
    // Each name is tried both as an option with a value and as a flag, so one list covers the two
    // sorts.
    for (const char *option : {"--highlight", "--dark", "--script", "--translation"}) {
        if (session.has(QLatin1String(option)) || session.flag(option))
            throw UsageError(QStringLiteral("--lines does not take %1").arg(QLatin1String(option)));
    }
    // Refused rather than ignored, because page numbers of the other print would be looked up in
    // the wrong pages.
    if (session.edition() != MushafPrint::Madinah1421)
        throw UsageError(QStringLiteral(
            "--lines shows the lines of the 1421 print: --edition 1405 does not go with it"));
    const int page = cli_args::parse_number(session.arg(1), QStringLiteral("the page"));
    cli_args::check(validate(session.mushaf(), page));
    return lines(session.mushaf(), page, session.flag("--json"));
}

} // namespace cli_mushaf
