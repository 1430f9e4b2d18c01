#pragma once

#include <QString>

class HelpView;
class QWidget;

// Finds and loads the browser-engine module of the help window on first use. The module lies
// beside the program in the private library folder, in the build tree and once installed.
class HelpViewLoader
{
public:
    // The engine's view, or a plain rich-text view (with a warning in the log) when the module
    // cannot be loaded.
    static HelpView *create_view(QWidget *parent);

    // The module file looked for first; tests may point it elsewhere.
    static QString module_file();
    static void set_module_file(const QString &path);
};
