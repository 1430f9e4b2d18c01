/*
 * Reads and writes hex colours, measures how well two of them can be told apart, and searches for
 * a readable variant of a colour that fails. Contrast is computed from the luminance of both
 * colours, which in turn comes from their linearised channels. The search goes through HSL, so
 * that lightness can move while hue and saturation stay, and measures candidates after they are
 * rounded back to whole channels. No state is kept between calls, and the arithmetic takes
 * channels as 0 to 255.
 */
#include "utils/colour_contrast.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace colour_contrast {

namespace {

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Hsl
{
    double hue = 0; // 0 to 1
    double saturation = 0;
    double lightness = 0;
};

Hsl to_hsl(const Rgb &colour)
{
    const double r = colour.red / 255.0;
    const double g = colour.green / 255.0;
    const double b = colour.blue / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    Hsl hsl;
    hsl.lightness = (high + low) / 2;
    const double range = high - low;
    if (range <= 0)
        return hsl;
    // A range above 0 means the lightness is neither 0 nor 1, so the divisor cannot be 0; greys
    // have already returned with hue and saturation 0.
    hsl.saturation = range / (1 - std::abs(2 * hsl.lightness - 1));
    double hue = 0;
    if (high == r)
        hue = std::fmod((g - b) / range, 6.0);
    else if (high == g)
        hue = (b - r) / range + 2;
    else
        hue = (r - g) / range + 4;
    // With red highest and more blue than green the hue comes out negative: (255, 0, 128) gives
    // about -0.5, which wraps to 5.5 and is stored as about 0.92.
    hsl.hue = (hue < 0 ? hue + 6 : hue) / 6;
    return hsl;
}

Rgb from_hsl(const Hsl &hsl)
{
    const double chroma = (1 - std::abs(2 * hsl.lightness - 1)) * hsl.saturation;
    const double sector = hsl.hue * 6;
    const double x = chroma * (1 - std::abs(std::fmod(sector, 2.0) - 1));
    double r = 0;
    double g = 0;
    double b = 0;
    // A hue of exactly 1 gives sector 6, which the remainder brings back to 0, the same red as hue
    // 0.
    switch (int(sector) % 6) {
    case 0:
        r = chroma, g = x;
        break;
    case 1:
        r = x, g = chroma;
        break;
    case 2:
        g = chroma, b = x;
        break;
    case 3:
        g = x, b = chroma;
        break;
    case 4:
        r = x, b = chroma;
        break;
    default:
        r = chroma, b = x;
        break;
    }
    const double m = hsl.lightness - chroma / 2;
    const auto channel
        = [m](double value) { return qBound(0, int(std::lround((value + m) * 255)), 255); };
    return {channel(r), channel(g), channel(b)};
}

bool meets(const Rgb &colour, const QVector<Requirement> &requirements)
{
    return std::all_of(requirements.begin(), requirements.end(), [&](const Requirement &req) {
        return contrast_ratio(colour, req.other) >= req.minimum;
    });
}

} // namespace

std::optional<Rgb> parse(const QString &text)
{
    if (!text.startsWith(QLatin1Char('#')) || (text.size() != 7 && text.size() != 4))
        return std::nullopt;
    const bool short_form = text.size() == 4;
    const int width = short_form ? 1 : 2;
    int channels[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int value = text.midRef(1 + i * width, width).toInt(&ok, 16);
        // toInt accepts a sign, so without this test "#+10000" would read as red 1.
        if (!ok || text.midRef(1 + i * width, width).startsWith(QLatin1Char('+'))
            || text.midRef(1 + i * width, width).startsWith(QLatin1Char('-')))
            return std::nullopt;
        // One digit stands for itself doubled: "8" becomes 8 * 17 = 136, which is hex 88.
        channels[i] = short_form ? value * 17 : value;
    }
    return Rgb{channels[0], channels[1], channels[2]};
}

QString to_hex(const Rgb &colour)
{
    return QStringLiteral("#%1%2%3")
        .arg(colour.red, 2, 16, QLatin1Char('0'))
        .arg(colour.green, 2, 16, QLatin1Char('0'))
        .arg(colour.blue, 2, 16, QLatin1Char('0'));
}

double relative_luminance(const Rgb &colour)
{
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green)
        + 0.0722 * linear(colour.blue);
}

double contrast_ratio(const Rgb &a, const Rgb &b)
{
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double contrast_ratio(const QString &a, const QString &b)
{
    const std::optional<Rgb> ca = parse(a);
    const std::optional<Rgb> cb = parse(b);
    return ca && cb ? contrast_ratio(*ca, *cb) : 0;
}

Rgb blend(const Rgb &over, const Rgb &under, double opacity)
{
    const double a = qBound(0.0, opacity, 1.0);
    const auto mix
        = [a](int top, int bottom) { return int(std::lround(top * a + bottom * (1 - a))); };
    return {mix(over.red, under.red), mix(over.green, under.green), mix(over.blue, under.blue)};
}

Rgb with_lightness(const Rgb &colour, double lightness)
{
    Hsl hsl = to_hsl(colour);
    hsl.lightness = qBound(0.0, lightness, 1.0);
    return from_hsl(hsl);
}

// Grey 128 on white has a contrast of about 3.95. For a minimum of 4.5 the lighter candidates only
// lose contrast, and the darker one at step 38 rounds to 118, about 4.54, and is returned. An
// empty requirement list is met by any colour.
std::optional<Rgb> nearest_passing(const Rgb &colour, const QVector<Requirement> &requirements)
{
    if (meets(colour, requirements))
        return colour;
    const Hsl start = to_hsl(colour);
    // Steps of a thousandth of the lightness range are finer than one step of a channel.
    for (int step = 1; step <= 1000; ++step) {
        // The lighter candidate is tried first at each distance, which is what decides a tie.
        for (const int sign : {+1, -1}) {
            Hsl candidate = start;
            candidate.lightness = start.lightness + sign * step / 1000.0;
            if (candidate.lightness < 0 || candidate.lightness > 1)
                continue;
            const Rgb rgb = from_hsl(candidate);
            if (meets(rgb, requirements))
                return rgb;
        }
    }
    return std::nullopt;
}

} // namespace colour_contrast
