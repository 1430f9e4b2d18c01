#pragma once

#include <QString>

// Where the files that ship with the program lie, and how the engine resolves their names.
//
// Installed layout: everything under one resource folder (<prefix>/share/nurvelo); a leading
// "../" is dropped. Development layout: names resolve against the tree's models/ folder, and a
// leading "../" against the tree's root.
struct ResourceLayout
{
    QString folder; // the resource folder (installed) or the tree root (development)
    bool installed = false;

    static ResourceLayout installed_at(const QString &resource_folder);
    static ResourceLayout development_at(const QString &tree_root);
    // The layout of the running program: the installed folder beside the executable when it
    // exists, else the development tree the executable sits in (or the build tree it came from).
    static ResourceLayout of_running_program();

    QString resolve(const QString &name) const;
};
