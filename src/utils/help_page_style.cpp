#include "utils/help_page_style.h"

#include <QFileInfo>

QString help_dark_style_block()
{
    return QStringLiteral(
        "<style>\n"
        "body { background-color: #333333 !important; color: #FFFFFF !important; }\n"
        "a { color: #1a73e8 !important; }\n"
        "h1, h2, h3 { border-color: #1a73e8 !important; }\n"
        ".section, table { background-color: #444444 !important; color: #FFFFFF !important; "
        "box-shadow: none !important; }\n"
        ".shortcut-key { background-color: red; }\n"
        "</style>\n");
}

QString help_with_dark_style(const QString &page)
{
    QString dark = page;
    return dark.replace(QStringLiteral("</head>"), help_dark_style_block() + u"</head>");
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
