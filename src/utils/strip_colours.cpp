#include "utils/strip_colours.h"

#include "utils/colour_contrast.h"
#include "utils/theme_colours.h"

using namespace colour_contrast;

namespace {

// The hue and saturation of the shades: a blue apart from the green and red of the messages.
const Rgb kShadeHue{31, 119, 180};
// The windows behind the strip: Fusion's light window, and the dark theme's.
const Rgb kLightWindow{239, 239, 239};

// The shade of the hue that first reaches `target` against the background, walking the
// lightness away from the background's side (down from white, up from black).
Rgb shade_at(const Rgb &background, bool dark, double target)
{
    constexpr int kSteps = 1000;
    for (int step = 0; step <= kSteps; ++step) {
        const double lightness = dark ? step / double(kSteps) : 1 - step / double(kSteps);
        const Rgb candidate = with_lightness(kShadeHue, lightness);
        // Below the dark background no colour reaches the target; only the way up counts.
        const bool beyond = dark ? relative_luminance(candidate) > relative_luminance(background)
                                 : relative_luminance(candidate) < relative_luminance(background);
        if (beyond && contrast_ratio(candidate, background) >= target)
            return candidate;
    }
    return dark ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
}

} // namespace

StripColours StripColours::of_theme(bool dark, int steps)
{
    const theme_colours::DarkTheme &dark_theme = theme_colours::dark();
    const Rgb background = dark ? *parse(dark_theme.list) : Rgb{255, 255, 255};
    const Rgb window = dark ? *parse(dark_theme.window) : kLightWindow;
    const Rgb grey{128, 128, 128};
    const std::optional<Rgb> frame
        = nearest_passing(grey, {{window, kFrameMinimum}, {background, kFrameMinimum}});

    StripColours colours;
    colours.background = to_hex(background);
    colours.frame = to_hex(frame ? *frame : grey);
    colours.marker = dark ? dark_theme.text : QStringLiteral("#000000");
    for (int step = 1; step <= steps; ++step) {
        const double target = steps > 1
            ? kLightestShade + (kDarkestShade - kLightestShade) * (step - 1) / (steps - 1)
            : kDarkestShade;
        colours.shades << to_hex(shade_at(background, dark, target));
    }
    return colours;
}
