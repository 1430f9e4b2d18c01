#include "models/unsaved_work.h"

QString counted(int count, const QString &one, const QString &many)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

QString joined_parts(const QStringList &parts)
{
    if (parts.size() < 2)
        return parts.value(0);
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ")
        + parts.last();
}

namespace {

// A name in Arabic inside the English sentence would carry the quote, colon and count after it
// into its own right-to-left run ("1 :"درس""); a left-to-right mark after it keeps them in place.
QString kept_in_line(const QString &text)
{
    for (const QChar c : text) {
        if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            return text + QChar(0x200E);
    }
    return text;
}

} // namespace

QString unsaved_work_text(const QVector<UnsavedWork> &work)
{
    QStringList lines;
    for (const UnsavedWork &item : work) {
        if (item.parts.isEmpty())
            continue;
        QStringList parts;
        for (const QString &part : item.parts)
            parts << kept_in_line(part);
        lines << kept_in_line(item.holder) + QStringLiteral(": ") + joined_parts(parts);
    }
    QString text = lines.join(QStringLiteral("; "));
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}
