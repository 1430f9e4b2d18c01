#include "utils/definition_markers.h"

namespace definition_markers {

std::optional<LineStyle> style_of_line(const QString &line, bool dark)
{
    // The light colours read too dimly on the dark editors (2.4:1 to 4.1:1); there each is
    // lightened along its own hue until it reads on all of them (see theme_colours).
    const QStringView marker = QStringView(line).left(marker_length);
    if (marker == u"**")
        return LineStyle{dark ? QStringLiteral("#4A96EB") : QStringLiteral("#1565C0"), {}, true};
    if (marker == u"##")
        return LineStyle{dark ? QStringLiteral("#3DA743") : QStringLiteral("#2E7D32"), {}, true};
    if (marker == u"--") {
        if (dark)
            return LineStyle{QStringLiteral("#DA7A42"), {}, false};
        return LineStyle{QStringLiteral("#9C2A00"), QStringLiteral("#FFF3E8"), false};
    }
    if (marker == u"!!")
        return LineStyle{dark ? QStringLiteral("#E27171") : QStringLiteral("#C62828"), {}, true};
    return std::nullopt;
}

} // namespace definition_markers
