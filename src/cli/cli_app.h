#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

// The command-line front end over the search engine and the data transfer. Exit status 0 on
// success, 2 for wrong usage, bad numbers, a corpus that cannot be read or a failed transfer (the
// reason on the error stream; for wrong usage with a line that points to --help).
class CliApp
{
public:
    static int run(const QStringList &args, QByteArray &out, QByteArray &err);
    // The same, with the progress lines of export and import handed to `stream_out` as they
    // come instead of being gathered in `out`.
    static int run(const QStringList &args, QByteArray &out, QByteArray &err,
                   const std::function<void(const QByteArray &)> &stream_out);
    // The same for the arguments as the system hands them over (argv, the program first): an
    // argument that is not UTF-8 text is refused rather than read with replacement characters.
    static int run_argv(int argc, const char *const argv[], QByteArray &out, QByteArray &err,
                        const std::function<void(const QByteArray &)> &stream_out);
    static QString usage();
};
