/*
 * Writes verses as plain text or JSON, either whole or piece by piece. plain_rows and json_rows
 * build the complete answer from rows already at hand, while plain_search and json_search fetch
 * one row at a time from a PendingSearch and pass the output to a sink in pieces. Both ways use
 * the same row writers, so the layout does not depend on the way taken. Plain text drops the
 * markup in the verses; JSON keeps the texts as they are.
 */
#include "cli/cli_output.h"

#include "models/highlighter.h"
#include "models/search_params.h"
#include "utils/json_writer.h"

namespace cli_output {

QString strip_markup(const QString &text)
{
    // Every "<" up to the next ">" goes; a "<" without one stays.
    if (!text.contains(QLatin1Char('<')))
        return text;
    QString out;
    // Removing can only shorten the text, so one allocation is enough.
    out.reserve(text.size());
    // The first character not yet copied. Each round copies from here up to the opening bracket
    // and moves past the closing one. When no closing one is found it stays put, so the append
    // after the loop keeps the bracket and all that follows.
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

// Only exactly 1 takes the singular: "1 verse", but "0 verses" and "2 verses".
QString counted(qint64 count, const QString &one, const QString &many)
{
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

namespace {

// The size in bytes, 65536, at which gathered output is handed on. It is tested after a whole row,
// so a piece can be larger but never ends inside a verse.
constexpr int kPiece = 1 << 16;

// Writes "2:255 " and the verse on one line; a translation follows on a line of its own, indented
// by two spaces.
void append_plain(QByteArray &out, const VerseResult &row, Script script, bool with_translation)
{
    const QString &text = script == Script::Uthmani ? row.text_uthmani : row.text_simplified;
    out += (QString::number(row.surah) + QLatin1Char(':') + QString::number(row.ayah)
            + QLatin1Char(' ') + strip_markup(text) + QLatin1Char('\n'))
               .toUtf8();
    if (with_translation)
        out += (QStringLiteral("  ") + strip_markup(row.translation) + QLatin1Char('\n')).toUtf8();
}

// The two numbers count different things: a verse can hold the term more than once, as in "3
// verses, 5 occurrences".
QByteArray plain_counts(int rows, qint64 total)
{
    return (counted(rows, QStringLiteral("verse"), QStringLiteral("verses")) + QStringLiteral(", ")
            + counted(total, QStringLiteral("occurrence"), QStringLiteral("occurrences")) + u'\n')
        .toUtf8();
}

// Leaves the object and its "rows" array open; the caller adds the rows and must close both, the
// array first.
JsonWriter &begin_rows(JsonWriter &json, qint64 total)
{
    return json.begin_object()
        .member(QStringLiteral("total"), total)
        .key(QStringLiteral("rows"))
        .begin_array();
}

void append_json(JsonWriter &json, const VerseResult &row, bool with_translation)
{
    json.begin_object()
        .member(QStringLiteral("surah"), row.surah)
        .member(QStringLiteral("ayah"), row.ayah)
        .member(QStringLiteral("text_simplified"), row.text_simplified)
        .member(QStringLiteral("text_uthmani"), row.text_uthmani)
        .member(QStringLiteral("chapter"), row.chapter);
    // Without translations the key is absent, not null or empty.
    if (with_translation)
        json.member(QStringLiteral("translation"), row.translation);
    json.end_object();
}

} // namespace

QByteArray plain_rows(const VerseResults &rows, qint64 total, Script script, bool with_translation)
{
    QByteArray out;
    for (const VerseResult &row : rows)
        append_plain(out, row, script, with_translation);
    return out + plain_counts(rows.size(), total);
}

// Works on its own copy of the row and moves each text out and back, so the caller's row keeps its
// colours.
VerseResult in_theme(VerseResult row, bool dark)
{
    row.text_uthmani = Highlighter::in_theme(std::move(row.text_uthmani), dark);
    row.text_simplified = Highlighter::in_theme(std::move(row.text_simplified), dark);
    row.translation = Highlighter::in_theme(std::move(row.translation), dark);
    return row;
}

// The row function refers to `rows` and does not copy it, so `rows` must outlive the result. Size
// and total are read once, here.
PendingSearch pending(SearchEngine::PendingRows &rows)
{
    return {rows.size(), rows.total(), [&rows](int i) { return rows.row(i); }};
}

void plain_search(const PendingSearch &rows, Script script, bool with_translation, const Sink &sink)
{
    QByteArray out;
    // A quarter above the limit, 81920 bytes in all, leaves room for the row that crosses it
    // without growing the buffer.
    out.reserve(kPiece + kPiece / 4);
    for (int i = 0; i < rows.size; ++i) {
        append_plain(out, rows.row(i), script, with_translation);
        if (out.size() >= kPiece) {
            sink(out);
            // resize(0) empties the buffer but keeps the reserved memory for the next piece, which
            // clear() would give up.
            out.resize(0);
        }
    }
    // Runs even when there are no rows, so the sink gets the line of counts in every case.
    sink(out + plain_counts(rows.size, rows.total));
}

QByteArray json_rows(const VerseResults &rows, qint64 total, bool with_translation)
{
    JsonWriter json;
    begin_rows(json, total);
    for (const VerseResult &row : rows)
        append_json(json, row, with_translation);
    json.end_array().end_object();
    QByteArray out = json.data();
    out += '\n';
    return out;
}

void json_search(const PendingSearch &rows, bool with_translation, const Sink &sink)
{
    JsonWriter json;
    begin_rows(json, rows.total);
    for (int i = 0; i < rows.size; ++i) {
        append_json(json, rows.row(i), with_translation);
        // Tested after each complete row, so the writer holds about one piece of output at most
        // instead of the whole result.
        if (json.data().size() >= kPiece)
            json.flush(sink);
    }
    json.end_array().end_object();
    // Wrapping the sink puts the newline behind the closing brace, so the output ends as that of
    // json_rows does.
    json.flush([&sink](const QByteArray &rest) { sink(rest + '\n'); });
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
