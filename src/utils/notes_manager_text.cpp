/*
 * Builds the notes manager's Arabic texts from a chapter name, a number and, where needed, the
 * verse; several_notes_notice() takes its counted word from notes_noun().
 */
#include "utils/notes_manager_text.h"

#include "utils/counted_noun.h"

#include <QCoreApplication>

namespace notes_manager_text {

QString row_text(const QString &chapter, int ayah)
{
    return QCoreApplication::translate("NotesManagerDialog", "%1 - الآية %2")
        .arg(chapter, QString::number(ayah));
}

QString verse_text(const std::optional<QString> &verse, const QString &chapter, int ayah)
{
    // Both values go into one arg() call, so a chapter name that held "%2" would not be filled in
    // again.
    const QString reference = QStringLiteral("(%1 %2)").arg(chapter, QString::number(ayah));
    // An empty text counts as a missing one, so the reference never starts with a blank.
    if (!verse || verse->isEmpty())
        return reference;
    return *verse + QLatin1Char(' ') + reference;
}

QString notes_noun(int count)
{
    return counted_noun(count, QStringLiteral("ملاحظة"), QStringLiteral("ملاحظتان"),
                        QStringLiteral("ملاحظات"), QStringLiteral("ملاحظة"));
}

QString several_notes_notice(int count, const QString &key)
{
    // The count goes in as digits before its noun, so 3 gives "3 ملاحظات".
    return QCoreApplication::translate("NotesWidget",
                                       "لهذه الآية %1 %2… تُعرض هنا أحدثها، والحفظ والحذف لها وحدها."
                                       " اضغط %3 لعرضها كلها.")
        .arg(QString::number(count), notes_noun(count), key);
}

QString verse_title(const QString &chapter, int ayah)
{
    return QCoreApplication::translate("NotesManagerDialog", "إدارة التسجيلات - %1 %2")
        .arg(chapter, QString::number(ayah));
}

} // namespace notes_manager_text
