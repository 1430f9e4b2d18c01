/*
 * Gives the mushaf font's file, resolved against a layout, and its family name.
 */
#include "models/mushaf/mushaf_font.h"

namespace mushaf_font {

QString file(const ResourceLayout &layout)
{
    return layout.resolve(QStringLiteral("../fonts/uthmanic-hafs-v22.ttf"));
}

QString family()
{
    return QStringLiteral("KFGQPC HAFS Uthmanic Script");
}

} // namespace mushaf_font
