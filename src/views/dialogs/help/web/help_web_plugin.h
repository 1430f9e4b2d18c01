#pragma once

#include "views/dialogs/help/help_view.h"

#include <QObject>

// The module's entry point: makes the browser-engine view of the help window.
class HelpWebPlugin final : public QObject, public HelpViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NurveloHelpViewFactory_iid)
    Q_INTERFACES(HelpViewFactory)

public:
    HelpView *create_view(QWidget *parent) override;
};
