#pragma once

#include <QString>
#include <QStringList>

class Translation;

// The font families a translation's line is drawn in, first choice first: the interface font
// when it has every letter and mark of the translation; otherwise an installed family that has
// every letter of the script the interface font lacks most of goes in front of it, so the whole
// script is shaped by one font. Qt's glyph-by-glyph
// fallback would join letters from two fonts: DejaVu Sans has the Arabic letters but not Urdu's
// heh goal, and "پہنچے" then falls apart. Families whose name starts like the interface font's
// ("Noto Sans" → "Noto Sans Arabic") come first, then those made for the script ("… Arabic",
// "… Bengali", "… CJK SC"), sans-serif before the others; `avoid` (the verse font) is never
// chosen. With no family that has them all, the interface font alone. The
// choice is kept per translation and interface font for the run. GUI thread only.
QStringList translation_font_families(const Translation &translation,
                                      const QString &interface_family, const QString &avoid);

// The families as a CSS font-family value: each in single quotes, comma separated.
QString css_font_families(const QStringList &families);
