#include "utils/definition_markers.h"

namespace definition_markers {

std::optional<LineStyle> style_of_line(const QString &line, bool dark)
{
    const QStringView marker = QStringView(line).left(marker_length);
    if (marker == u"**")
        return LineStyle{QStringLiteral("#1565C0"), {}, true};
    if (marker == u"##")
        return LineStyle{QStringLiteral("#2E7D32"), {}, true};
    if (marker == u"--") {
        if (dark)
            return LineStyle{QStringLiteral("#D66A2C"), {}, false};
        return LineStyle{QStringLiteral("#9C2A00"), QStringLiteral("#FFF3E8"), false};
    }
    if (marker == u"!!")
        return LineStyle{QStringLiteral("#C62828"), {}, true};
    return std::nullopt;
}

} // namespace definition_markers
