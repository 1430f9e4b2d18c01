/*
 * Formats a note's row label and its verse text; the row pattern goes through Qt's translation
 * lookup, the bracketed reference does not.
 */
#include "utils/notes_manager_text.h"

#include <QCoreApplication>

namespace notes_manager_text {

QString row_text(const QString &chapter, int ayah)
{
    return QCoreApplication::translate("NotesManagerDialog", "%1 - الآية %2")
        .arg(chapter, QString::number(ayah));
}

QString verse_text(const std::optional<QString> &verse, const QString &chapter, int ayah)
{
    const QString reference = QStringLiteral("(%1 %2)").arg(chapter, QString::number(ayah));
    // An empty verse counts as a missing one, so no stray blank leads the reference.
    if (!verse || verse->isEmpty())
        return reference;
    return *verse + QLatin1Char(' ') + reference;
}

} // namespace notes_manager_text
