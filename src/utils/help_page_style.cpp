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

QUrl help_base_url(const QString &page_path)
{
    // absolutePath() never ends in a separator (except for the root folder itself).
    return QUrl::fromLocalFile(QFileInfo(page_path).absolutePath());
}

QString help_unavailable_page()
{
    return QStringLiteral("<h1>Help content unavailable</h1>");
}
