#pragma once

#include "models/resource_layout.h"

#include <QString>

// The font the mushaf's pages are drawn with: the KFGQPC HAFS Uthmanic Script, version 2.2,
// made for the text of these lines (it draws a no-break space and an Arabic-Indic number as the
// verse-end ornament). It ships as its makers published it, under fonts/ beside the resources.
namespace mushaf_font {

// The font file of a layout; not checked.
QString file(const ResourceLayout &layout);
// The family name the file declares.
QString family();

} // namespace mushaf_font
