/*
 * Reads the verse held by a model row, and finds the row of a verse by scanning a list from the
 * top.
 */
#include "models/listing/verse_rows.h"

#include <QModelIndex>
#include <QVariant>

std::optional<VerseResult> verse_at(const QModelIndex &index)
{
    if (!index.isValid())
        return std::nullopt;
    const QVariant data = index.data(Qt::UserRole);
    if (!data.canConvert<VerseResult>())
        return std::nullopt;
    return data.value<VerseResult>();
}

std::optional<int> row_of_verse(const VerseResults &rows, int surah, int ayah, PinnedRows pinned,
                                int count)
{
    // A count beyond the list is cut to its size: 10 asked of 4 rows scans 4, while 0 scans none.
    const int end = count < 0 ? rows.size() : qMin(count, rows.size());
    for (int row = 0; row < end; ++row) {
        const VerseResult &record = rows.at(row);
        if ((pinned == PinnedRows::Skip && record.is_pinned)
            || (pinned == PinnedRows::Only && !record.is_pinned))
            continue;
        if (record.surah == surah && record.ayah == ayah)
            return row;
    }
    return std::nullopt;
}
