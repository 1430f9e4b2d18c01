#pragma once

#include "models/translations/translation_info.h"

#include <QStringList>

// The fonts a translation's line is set in, first choice first: the interface font, except for
// Urdu, whose letters the common interface fonts join wrongly or not at all; it asks for a
// Naskh that covers Urdu (Debian's Noto Naskh Arabic), the interface font last. Not Noto
// Nastaliq Urdu: Qt 5.15 sets its letters misplaced and overlapping ("پہنچے", "یوسفؑ").
// Other scripts the interface font lacks are found by the system's own fallback.
QStringList translation_font_families(const TranslationInfo &info,
                                      const QString &interface_family);
