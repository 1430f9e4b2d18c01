/*
 * Guards the two lookups with plain fallbacks: no source gives a null translation, and no words or
 * highlighting off gives an empty colour.
 */
#include "views/row_presentation.h"

#include "models/translations/translation.h"

std::shared_ptr<const Translation> RowPresentation::translation() const
{
    return m_translation ? m_translation() : nullptr;
}

QString RowPresentation::highlight_colour(const QStringList &words) const
{
    if (words.isEmpty() || !highlighting_on())
        return {};
    return m_dark ? QStringLiteral("yellow") : QStringLiteral("red");
}
