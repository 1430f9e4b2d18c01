/*
 * Picks families by the translation's code; an empty interface family is left out, so the list can
 * be empty.
 */
#include "models/translations/translation_fonts.h"

QStringList translation_font_families(const TranslationInfo &info,
                                      const QString &interface_family)
{
    QStringList families;
    if (info.code == u"ur")
        families << QStringLiteral("Noto Naskh Arabic");
    if (!interface_family.isEmpty())
        families << interface_family;
    return families;
}
