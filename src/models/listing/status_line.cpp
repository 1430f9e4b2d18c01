#include "models/listing/status_line.h"

#include <QCoreApplication>
#include <QStringBuilder>

namespace status_line {

QString results_count(int results)
{
    return QString::number(results) % QStringLiteral(" نتائج");
}

QString permanent_text(const QString &count, int occurrences, const QString &recitation)
{
    if (!recitation.isEmpty())
        return count % QStringLiteral("، ") % recitation;
    if (occurrences != 0)
        return count % QStringLiteral("،  تكررت ") % QString::number(occurrences)
            % QStringLiteral(" مرة");
    return count;
}

QString translation_switch_note(bool shown)
{
    return shown ? QCoreApplication::translate(
               "StatusLine",
               "Translation shown under the verses; the rows of this translation search show "
               "it already")
                 : QCoreApplication::translate(
                     "StatusLine",
                     "Translation hidden under the verses of the other lists; the rows of a "
                     "translation search keep the line they were found in");
}

} // namespace status_line
