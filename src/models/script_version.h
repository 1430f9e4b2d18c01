#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// The script the verses are shown in. The version combo carries it as item data.
enum class ScriptVersion { Uthmani, Simplified };
Q_DECLARE_METATYPE(ScriptVersion)

// The name the engine and the painter know the script by ("uthmani", "simplified").
QString script_version_key(ScriptVersion version);
std::optional<ScriptVersion> script_version_from_key(const QString &key);
// The label the version combo shows, as source text for translation in the "MainWindow"
// context.
const char *script_version_label(ScriptVersion version);
