/*
 * Supplies the dark theme's colour set and derives readable text colours from given ones. The two
 * deriving functions parse their colour strings, ask nearest_passing() for a colour that meets the
 * contrast minimums, and fall back to an unadjusted colour when parsing or the search fails.
 */
#include "utils/theme_colours.h"

#include "utils/colour_contrast.h"

namespace theme_colours {

using namespace colour_contrast;

const DarkTheme &dark()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid until
    // the program shuts down.
    static const DarkTheme theme;
    return theme;
}

QString readable_text(const QString &colour, const QString &background)
{
    const std::optional<Rgb> fore = parse(colour);
    const std::optional<Rgb> back = parse(background);
    if (!fore || !back)
        return colour;
    const std::optional<Rgb> chosen = nearest_passing(*fore, {{*back, kTextMinimum}});
    return chosen ? to_hex(*chosen) : colour;
}

QString placeholder_text(const QString &text, const QString &base)
{
    const std::optional<Rgb> typed = parse(text);
    const std::optional<Rgb> back = parse(base);
    if (!typed || !back)
        return text;
    const std::optional<Rgb> chosen = nearest_passing(
        blend(*typed, *back, 0.5), {{*back, kTextMinimum}, {*typed, kStateMinimum}});
    return to_hex(chosen ? *chosen : blend(*typed, *back, 0.5));
}

} // namespace theme_colours

namespace theme_colours {

QString translation_text(bool dark)
{
    // #4d4d4d: 8.5:1 on white, 6.6:1 on the light pinned khaki; #b3b3b3: 8.6:1 on the dark
    // list, 5.9:1 on its pinned tint.
    return dark ? QStringLiteral("#b3b3b3") : QStringLiteral("#4d4d4d");
}

} // namespace theme_colours
