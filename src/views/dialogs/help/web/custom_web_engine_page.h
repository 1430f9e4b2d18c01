#pragma once

#include <QWebEnginePage>

// The help page's web page: a link the reader clicks opens outside the program, in the
// desktop's handler for it, and the help page stays where it is.
class CustomWebEnginePage final : public QWebEnginePage
{
    Q_OBJECT

public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType nav_type,
                                 bool isMainFrame) override;
};
