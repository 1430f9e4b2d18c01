/*
 * Runs the command line through CliApp, writing streamed text at once and the collected output and
 * errors when the command is done, and returns its status to the shell.
 */
#include "cli/cli_app.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // QStandardPaths builds the default data folder from these two names, so they are set before
    // the command runs.
    QCoreApplication::setOrganizationName(QStringLiteral("KAVRON"));
    QCoreApplication::setApplicationName(QStringLiteral("Nurvelo"));

    QByteArray out;
    QByteArray err;
    // Export and import lines show while the transfer runs.
    const int status = CliApp::run_argv(argc, argv, out, err, [](const QByteArray &text) {
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
    });
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fwrite(err.constData(), 1, size_t(err.size()), stderr);
    return status;
}
