/*
 * Joins the texts by asking for each ayah in turn, skipping empty ones before adding a blank; with
 * 3 and 5 held, 3 to 5 gives "a (3) b (5)".
 */
#include "models/translations/translation_line.h"

#include "models/translations/translation.h"

QString translation_line(const Translation &translation, int surah, int first, int last)
{
    if (first == last)
        return translation.text(surah, first);
    QString line;
    for (int ayah = first; ayah <= last; ++ayah) {
        const QStringView text = translation.text_view(surah, ayah);
        if (text.isEmpty())
            continue;
        if (!line.isEmpty())
            line += QLatin1Char(' ');
        line += text + QStringLiteral(" (") + QString::number(ayah) + QLatin1Char(')');
    }
    return line;
}
