/*
 * Filters the past queries and the words separately by the typed text, then joins the two results
 * with history first.
 */
#include "models/completion_rows.h"

QStringList completion_rows(const QStringList &history, const QStringList &words,
                            const QString &typed, const QString &separator)
{
    QStringList rows = history.filter(typed, Qt::CaseInsensitive);
    const QStringList found = words.filter(typed, Qt::CaseInsensitive);
    // An empty typed text is contained in every string, so it keeps both lists whole.
    if (!rows.isEmpty() && !found.isEmpty())
        rows << separator;
    return rows << found;
}
