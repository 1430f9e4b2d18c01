#pragma once

#include "views/dialogs/help/help_view.h"

#include <QWidget>

class QWebEngineView;

// The help page in a browser-engine view over a CustomWebEnginePage.
class WebHelpView final : public QWidget, public HelpView
{
    Q_OBJECT

public:
    explicit WebHelpView(QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void set_page(const QString &html, const QUrl &base_url, const QColor &background) override;

private:
    QWebEngineView *m_view = nullptr;
};
