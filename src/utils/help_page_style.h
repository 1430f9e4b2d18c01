#pragma once

#include <QString>
#include <QUrl>

// The style element that turns the help page dark: body, links, headings, sections, tables
// and shortcut keys. The page's own style sheet is written so that these rules alone give a
// readable dark page.
QString help_dark_style_block();

// The page with the dark style block put in front of every "</head>".
QString help_with_dark_style(const QString &page);

// The base URL the page is shown with: the local-file URL of the folder that holds the page,
// written without a trailing separator (as the page's relative references expect).
QUrl help_base_url(const QString &page_path);

// What the help window shows when the page cannot be read.
QString help_unavailable_page();
