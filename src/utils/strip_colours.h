#pragma once

#include <QString>
#include <QStringList>

// The colours of the distribution strip above a search's results, for a theme. A surah without
// matches shows the strip's background; the shades of the surahs with matches grow in contrast
// against it with the matches, evenly from kLightestShade (a surah of one match, still plain
// as a graphic) to kDarkestShade (the surah of the most, well past the 4.5:1 of text).
struct StripColours
{
    static constexpr double kLightestShade = 3.0;
    static constexpr double kDarkestShade = 9.0;
    // The frame around the strip against the window and against the strip's background.
    static constexpr double kFrameMinimum = 3.0;

    QString background; // the list's own background
    QString frame;
    QString marker; // the outline of the surah chosen from the keyboard: the theme's text colour
    QStringList shades; // the lightest (fewest matches) first; one per step

    // The strip's colours in the light or the dark theme, with this many steps of shading.
    static StripColours of_theme(bool dark, int steps);
};
