/*
 * Maps the two scripts to their keys and to the labels of the version combo, and a key back to its
 * script.
 */
#include "models/script_version.h"

#include <QtGlobal>

QString script_version_key(ScriptVersion version)
{
    return version == ScriptVersion::Uthmani ? QStringLiteral("uthmani")
                                             : QStringLiteral("simplified");
}

std::optional<ScriptVersion> script_version_from_key(const QString &key)
{
    // Compares with the keys script_version_key gives, so both directions stay in step. The match
    // is exact, including case.
    for (const ScriptVersion version : {ScriptVersion::Uthmani, ScriptVersion::Simplified}) {
        if (script_version_key(version) == key)
            return version;
    }
    return std::nullopt;
}

const char *script_version_label(ScriptVersion version)
{
    return version == ScriptVersion::Uthmani ? QT_TRANSLATE_NOOP("MainWindow", "Show Uthmani")
                                             : QT_TRANSLATE_NOOP("MainWindow", "Show Simplified");
}
