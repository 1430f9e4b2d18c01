/*
 * Lists the translation catalogue, looks up one translation by its code, and either copies its
 * text into verse rows or searches it. A search runs once, up front; its result is shared with a
 * row callback that builds a row when it is asked for one by index. An unknown code ends in a
 * UsageError instead of a null pointer, so callers of the lookup need no check of their own.
 */
#include "cli/cli_translations.h"

#include "cli/cli_usage_error.h"
#include "models/search_engine.h"
#include "models/translations/translation.h"
#include "models/translations/translation_library.h"
#include "models/translations/translation_rows.h"
#include "utils/json_writer.h"

namespace cli_translations {

namespace {

QString direction(const TranslationInfo &info)
{
    return info.right_to_left ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

} // namespace

QByteArray list(const TranslationInfos &infos, bool json)
{
    if (json) {
        // An empty catalogue still gives an array here, while the tab-separated form below then
        // gives no bytes at all.
        JsonWriter writer;
        writer.begin_array();
        for (const TranslationInfo &info : infos) {
            writer.begin_object()
                .member(QStringLiteral("code"), info.code)
                .member(QStringLiteral("name"), info.name)
                .member(QStringLiteral("translator"), info.translator)
                .member(QStringLiteral("source"), info.source)
                .member(QStringLiteral("licence"), info.licence)
                .member(QStringLiteral("direction"), direction(info))
                .end_object();
        }
        writer.end_array();
        return writer.data() + '\n';
    }
    QString out;
    for (const TranslationInfo &info : infos) {
        out += QStringList{info.code,   info.name,    info.translator,
                           info.source, info.licence, direction(info)}
                   .join(QLatin1Char('\t'))
            + QLatin1Char('\n');
    }
    return out.toUtf8();
}

std::shared_ptr<const Translation> require(const TranslationLibrary &library, const QString &code)
{
    if (auto translation = library.get(code))
        return translation;
    throw UsageError(QStringLiteral("unknown translation \"%1\"; the known codes are %2")
                         .arg(code, library.codes().join(QStringLiteral(", "))));
}

void fill(VerseResults &rows, const Translation &translation)
{
    for (VerseResult &row : rows)
        row.translation = translation.text(row.surah, row.ayah);
}

cli_output::PendingSearch search(const SearchEngine &engine,
                                 std::shared_ptr<const Translation> translation,
                                 const QString &query, std::optional<int> surah, bool is_dark_theme,
                                 const std::optional<VerseSpan> &range)
{
    // A range wins over a surah: when both are given, the surah is ignored.
    auto found = std::make_shared<const TranslationSearchResult>(
        range ? translation->search(query, *range) : translation->search(query, surah));
    cli_output::PendingSearch pending;
    pending.size = found->matches.size();
    pending.total = found->total;
    // The callback shares ownership of the translation and the result, so both outlive this
    // function. The engine is captured by reference and must live as long as the PendingSearch.
    // The index counts the matches held in the result, which is what size gives, not total.
    pending.row = [&engine, translation, found, is_dark_theme](int i) {
        return cli_output::in_theme(
            translation_rows::of_match(engine, *translation, found->matches.at(i), false),
            is_dark_theme);
    };
    return pending;
}

} // namespace cli_translations
