#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <QtPlugin>

class QWidget;

// What the help window needs of the view that shows its page. The browser-engine view lives
// in a module of its own that is loaded when the help window is first opened, so that the
// main window never pays for the engine at start-up.
class HelpView
{
public:
    virtual ~HelpView() = default;

    // The widget that fills the help window.
    virtual QWidget *widget() = 0;
    // Shows the page: the background is set first, so that no white flash precedes a dark page.
    virtual void set_page(const QString &html, const QUrl &base_url, const QColor &background) = 0;
};

// The entry point of the help view module.
class HelpViewFactory
{
public:
    virtual ~HelpViewFactory() = default;
    virtual HelpView *create_view(QWidget *parent) = 0;
};

#define NurveloHelpViewFactory_iid "org.kavron.nurvelo.HelpViewFactory/1.0"
Q_DECLARE_INTERFACE(HelpViewFactory, NurveloHelpViewFactory_iid)
