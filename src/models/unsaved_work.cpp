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

QString unsaved_work_text(const QVector<UnsavedWork> &work)
{
    QStringList lines;
    for (const UnsavedWork &item : work) {
        if (!item.parts.isEmpty())
            lines << item.holder + QStringLiteral(": ") + joined_parts(item.parts);
    }
    QString text = lines.join(QStringLiteral("; "));
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}
