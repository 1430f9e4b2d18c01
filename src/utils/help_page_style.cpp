#include "utils/help_page_style.h"

#include <QFileInfo>
#include <QRegularExpression>

const HelpDarkColours &help_dark_colours()
{
    static const HelpDarkColours colours;
    return colours;
}

QString help_dark_style_block()
{
    const HelpDarkColours &c = help_dark_colours();
    return QStringLiteral(
               "<style>\n"
               "body { background-color: %1 !important; color: %3 !important; }\n"
               "a { color: %4 !important; }\n"
               "h1, h2, h3 { border-color: #1a73e8 !important; }\n"
               ".section, table { background-color: %2 !important; color: %3 !important; "
               "box-shadow: none !important; }\n"
               ".shortcut-key { background-color: %5; }\n"
               "</style>\n")
        .arg(c.page, c.section, c.text, c.link, c.key);
}

QString help_with_dark_style(const QString &page)
{
    QString dark = page;
    return dark.replace(QStringLiteral("</head>"), help_dark_style_block() + u"</head>");
}

QString help_styles_joined(const QString &page)
{
    static const QRegularExpression element(QStringLiteral("<style(?:\\s[^>]*)?>(.*?)</style>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QVector<QRegularExpressionMatch> elements;
    for (QRegularExpressionMatchIterator it = element.globalMatch(page); it.hasNext();)
        elements << it.next();
    if (elements.size() < 2)
        return page;
    QString rules;
    for (const QRegularExpressionMatch &match : qAsConst(elements))
        rules += match.capturedRef(1) + QLatin1Char('\n');
    // From the last element to the first, so that the earlier offsets stay valid.
    QString joined = page;
    for (int i = elements.size() - 1; i > 0; --i)
        joined.remove(elements.at(i).capturedStart(), elements.at(i).capturedLength());
    const QRegularExpressionMatch &first = elements.first();
    return joined.replace(first.capturedStart(1), first.capturedLength(1), rules);
}

QString help_for_rich_text(const QString &page)
{
    // Qt's rich text measures a proportional line height against the font's own line spacing
    // (Amiri's is already near 1.8 em), not against the font size as a browser does: the
    // page's 1.9 would space lines twice as far apart, and single spacing is what a browser
    // shows. A preformatted line cannot scroll on its own there, and the longest would widen
    // the whole page past the window: it wraps instead.
    const QString rules
        = QStringLiteral("<style>\n"
                         "body, div, p, li, td, th, h1, h2, h3, pre { line-height: 100%; }\n"
                         "pre { white-space: pre-wrap; }\n"
                         "</style>\n");
    QString page_with_rules = page;
    if (page_with_rules.contains(QStringLiteral("</head>")))
        page_with_rules.replace(QStringLiteral("</head>"), rules + u"</head>");
    return help_styles_joined(page_with_rules);
}

QUrl help_base_url(const QString &page_path)
{
    // absolutePath() never ends in a separator (except for the root folder itself).
    return QUrl::fromLocalFile(QFileInfo(page_path).absolutePath());
}

QString help_unavailable_page()
{
    return QStringLiteral("<h1>Help content unavailable</h1>");
}
