#include "models/listing/status_line.h"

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

} // namespace status_line
