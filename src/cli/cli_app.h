#pragma once

#include <QByteArray>
#include <QStringList>

// The command-line front end over the search engine. Exit status 0 on success, 2 for wrong usage,
// bad numbers or a corpus that cannot be read (the reason on the error stream).
class CliApp
{
public:
    static int run(const QStringList &args, QByteArray &out, QByteArray &err);
    static QString usage();
};
