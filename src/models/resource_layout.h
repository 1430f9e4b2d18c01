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
    // The layout of the running program (see of_program_in).
    static ResourceLayout of_running_program();
    // The layout of a program whose executable lies in `program_folder`: the installed resource
    // folder relative to it when that holds the text, else the development tree the executable
    // sits in; an installation that lost its text still answers with its own folder, so the
    // missing file is named; anything else falls back to the build tree the program came from.
    static ResourceLayout of_program_in(const QString &program_folder);

    QString resolve(const QString &name) const;
};

// The absolute path of a file that ships with the program: under the resource folder once
// installed, under the application tree's root in the development layout. Not checked.
QString resource_path(const QString &relative_path);
