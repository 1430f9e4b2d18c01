#pragma once

#include "views/dialogs/help/help_view.h"

#include <QWidget>

class QTextBrowser;

// The help page in a plain rich-text view, for when the browser-engine module cannot be
// loaded: the reader still gets the guide, with a simpler look. Links open outside the program
// as they do in the web view.
class TextHelpView final : public QWidget, public HelpView
{
    Q_OBJECT

public:
    explicit TextHelpView(QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void set_page(const QString &html, const QUrl &base_url, const QColor &background) override;

    QTextBrowser *browser() const { return m_browser; }

private:
    void open_link(const QUrl &url);

    QTextBrowser *m_browser = nullptr;
};
