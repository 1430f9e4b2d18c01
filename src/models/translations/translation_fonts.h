#pragma once

#include "models/translations/translation_info.h"

#include <QStringList>

// The fonts a translation's line is set in, first choice first: the interface font, except for
// Urdu, whose letters the common interface fonts join wrongly or not at all; it asks for the
// Nastaliq its readers expect, then a Naskh that covers Urdu (both Debian's Noto families),
// the interface font last. Other scripts the interface font lacks are found by the system's
// own fallback.
QStringList translation_font_families(const TranslationInfo &info,
                                      const QString &interface_family);
