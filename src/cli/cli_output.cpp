#include "cli/cli_output.h"

#include "models/search_params.h"

#include <QRegularExpression>

namespace cli_output {
namespace {

// A JSON string with non-ASCII characters left as they are (the output is UTF-8).
QString json_string(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(QLatin1Char('"'));
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out.append(QLatin1String("\\\"")); break;
        case '\\': out.append(QLatin1String("\\\\")); break;
        case '\n': out.append(QLatin1String("\\n")); break;
        case '\r': out.append(QLatin1String("\\r")); break;
        case '\t': out.append(QLatin1String("\\t")); break;
        case '\b': out.append(QLatin1String("\\b")); break;
        case '\f': out.append(QLatin1String("\\f")); break;
        default:
            if (c.unicode() < 0x20)
                out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
            else
                out.append(c);
        }
    }
    out.append(QLatin1Char('"'));
    return out;
}

QString json_bool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString strip_markup(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return QString(text).remove(tag);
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
    QString out = QStringLiteral("{\"total\": ") + QString::number(total)
        + QStringLiteral(", \"rows\": [");
    for (int i = 0; i < rows.size(); ++i) {
        const VerseResult &row = rows.at(i);
        if (i > 0)
            out += QStringLiteral(", ");
        out += QStringLiteral("{\"surah\": ") + QString::number(row.surah)
            + QStringLiteral(", \"ayah\": ") + QString::number(row.ayah)
            + QStringLiteral(", \"text_simplified\": ") + json_string(row.text_simplified)
            + QStringLiteral(", \"text_uthmani\": ") + json_string(row.text_uthmani)
            + QStringLiteral(", \"chapter\": ") + json_string(row.chapter) + QLatin1Char('}');
    }
    out += QStringLiteral("]}\n");
    return out.toUtf8();
}

QByteArray json_params(const SearchParams &params)
{
    const QString out = QStringLiteral("{\"term\": ") + json_string(params.term)
        + QStringLiteral(", \"pattern_type\": ") + json_string(params.pattern_type)
        + QStringLiteral(", \"preserve_hamza\": ") + json_bool(params.preserve_hamza)
        + QStringLiteral(", \"in_current_surah\": ") + json_bool(params.in_current_surah)
        + QStringLiteral(", \"in_combo_surah\": ") + json_bool(params.in_combo_surah)
        + QStringLiteral("}\n");
    return out.toUtf8();
}

} // namespace cli_output
