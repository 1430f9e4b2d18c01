#pragma once

#include <QString>

#include <optional>

// The line markers of definitions and notes. A line that begins with one of "**", "##", "--"
// or "!!" takes that marker's look after the marker, whose two characters are drawn invisibly.
// There are no inline markers.
namespace definition_markers {

constexpr int marker_length = 2;

struct LineStyle
{
    QString colour;
    QString background; // empty: none
    bool bold = false;

    bool operator==(const LineStyle &other) const
    {
        return colour == other.colour && background == other.background && bold == other.bold;
    }
};

// The look of a line, by its first two characters; nothing for a plain line. The dark theme
// has lighter colours, and no background for "--".
std::optional<LineStyle> style_of_line(const QString &line, bool dark);

} // namespace definition_markers
