#pragma once

#include <QString>
#include <QUrl>

// The colours of the dark page: its background and its sections, with the white text, the
// links and the key cells drawn on them.
struct HelpDarkColours
{
    QString page = QStringLiteral("#333333");
    QString section = QStringLiteral("#444444");
    QString text = QStringLiteral("#FFFFFF");
    // The light page's #1a73e8 read at 2.8:1 on the page and 2.2:1 in the sections.
    QString link = QStringLiteral("#83b3f3");
    // Key cells under the white text; pure red held it at 4.0:1, and the nearest red at
    // 4.5:1 (#ee0000) still glared as solid red on the dark page: the keys are held at 7:1,
    // a dark red.
    QString key = QStringLiteral("#b60000");
};

const HelpDarkColours &help_dark_colours();

// The style element that turns the help page dark: body, links, headings, sections, tables
// and shortcut keys. The page's own style sheet is written so that these rules alone give a
// readable dark page.
QString help_dark_style_block();

// The page with the dark style block put in front of every "</head>".
QString help_with_dark_style(const QString &page);

// The page with all its style elements joined into the first one, their rules in the same
// order. A browser lets the last of two equal rules win across style elements, but Qt's rich
// text lets the first element's rules win: joined, the dark rules come last in one element and
// win there too. A page without two style elements is returned as it is.
QString help_styles_joined(const QString &page);

// The page as the plain rich-text view shows it: its style elements joined, and after them
// the rules that view needs to lay the page out as a browser does.
QString help_for_rich_text(const QString &page);

// The base URL the page is shown with: the local-file URL of the folder that holds the page,
// written without a trailing separator (as the page's relative references expect).
QUrl help_base_url(const QString &page_path);

// What the help window shows when the page cannot be read.
QString help_unavailable_page();
