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
