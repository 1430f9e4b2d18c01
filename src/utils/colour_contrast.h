#pragma once

#include <QString>
#include <QVector>

#include <optional>

// Contrast between two colours as the Web Content Accessibility Guidelines (WCAG 2) define it,
// used to keep the themes readable: text wants at least 4.5:1 against its background (level
// AA), and two looks that must be told apart (a state and its opposite) want a visible step.
namespace colour_contrast {

struct Rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const Rgb &other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const Rgb &other) const { return !(*this == other); }
};

// WCAG AA for normal text.
constexpr double kTextMinimum = 4.5;

// "#rrggbb" or "#rgb" (either case); nothing for anything else.
std::optional<Rgb> parse(const QString &text);
// "#rrggbb" in lower case.
QString to_hex(const Rgb &colour);

// 0 for black to 1 for white.
double relative_luminance(const Rgb &colour);
// From 1 (the same luminance) to 21 (black and white); symmetric.
double contrast_ratio(const Rgb &a, const Rgb &b);
double contrast_ratio(const QString &a, const QString &b); // 0 when either cannot be read

// `over` drawn with the given opacity (0 to 1) on `under`.
Rgb blend(const Rgb &over, const Rgb &under, double opacity);

// The colour of the same hue and saturation (HSL) at the given lightness, 0 black to 1 white.
Rgb with_lightness(const Rgb &colour, double lightness);

// One condition a colour must meet: at least `minimum` contrast with `other`.
struct Requirement
{
    Rgb other;
    double minimum = kTextMinimum;
};

// The colour nearest to `colour` that meets every requirement: the colour itself when it does,
// otherwise the one of the same hue and saturation whose lightness differs least (lighter
// wins a tie). Nothing when no lightness meets them all.
std::optional<Rgb> nearest_passing(const Rgb &colour, const QVector<Requirement> &requirements);

} // namespace colour_contrast
