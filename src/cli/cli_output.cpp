#include "cli/cli_output.h"

#include "models/search_params.h"
#include "utils/json_writer.h"

namespace cli_output {

QString strip_markup(const QString &text)
{
    // Every "<" up to the next ">" goes; a "<" without one stays.
    if (!text.contains(QLatin1Char('<')))
        return text;
    QString out;
    out.reserve(text.size());
    int at = 0;
    for (int open = text.indexOf(QLatin1Char('<')); open >= 0;
         open = text.indexOf(QLatin1Char('<'), at)) {
        const int close = text.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            break;
        out.append(QStringView(text).mid(at, open - at));
        at = close + 1;
    }
    out.append(QStringView(text).mid(at));
    return out;
}

QByteArray plain_rows(const VerseResults &rows, qint64 total, Script script)
{
    QString out;
    for (const VerseResult &row : rows) {
        const QString &text = script == Script::Uthmani ? row.text_uthmani : row.text_simplified;
        out += QString::number(row.surah) + QLatin1Char(':') + QString::number(row.ayah)
            + QLatin1Char(' ') + strip_markup(text) + QLatin1Char('\n');
    }
    out += QStringLiteral("%1 verses, %2 occurrences\n").arg(rows.size()).arg(total);
    return out.toUtf8();
}

QByteArray json_rows(const VerseResults &rows, qint64 total)
{
    JsonWriter json;
    json.begin_object()
        .member(QStringLiteral("total"), total)
        .key(QStringLiteral("rows"))
        .begin_array();
    for (const VerseResult &row : rows) {
        json.begin_object()
            .member(QStringLiteral("surah"), row.surah)
            .member(QStringLiteral("ayah"), row.ayah)
            .member(QStringLiteral("text_simplified"), row.text_simplified)
            .member(QStringLiteral("text_uthmani"), row.text_uthmani)
            .member(QStringLiteral("chapter"), row.chapter)
            .end_object();
    }
    json.end_array().end_object();
    QByteArray out = json.data();
    out += '\n';
    return out;
}

QByteArray json_params(const SearchParams &params)
{
    JsonWriter json;
    json.begin_object()
        .member(QStringLiteral("term"), params.term)
        .member(QStringLiteral("pattern_type"), params.pattern_type)
        .member(QStringLiteral("preserve_hamza"), params.preserve_hamza)
        .member(QStringLiteral("in_current_surah"), params.in_current_surah)
        .member(QStringLiteral("in_combo_surah"), params.in_combo_surah)
        .end_object();
    return json.data() + '\n';
}

} // namespace cli_output
