/*
 * Hands out a new browser-engine view built under the given parent.
 */
#include "views/dialogs/help/web/help_web_plugin.h"

#include "views/dialogs/help/web/web_help_view.h"

HelpView *HelpWebPlugin::create_view(QWidget *parent)
{
    return new WebHelpView(parent);
}
