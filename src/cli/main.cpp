#include "cli/cli_app.h"

#include <QCoreApplication>

#include <clocale>
#include <cstdio>
#include <optional>

int main(int argc, char *argv[])
{
    // What QCoreApplication would do first: the user's locale decides how the arguments decode.
    std::setlocale(LC_ALL, "");
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setOrganizationName(QStringLiteral("KAVRON"));
    QCoreApplication::setApplicationName(QStringLiteral("Nurvelo"));
    // A search should answer at once; the application object alone costs it a few milliseconds.
    std::optional<QCoreApplication> app;
    if (CliApp::needs_application(args))
        app.emplace(argc, argv);

    QByteArray out;
    QByteArray err;
    // Export and import lines show while the transfer runs.
    const int status = CliApp::run(args, out, err, [](const QByteArray &text) {
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
    });
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fwrite(err.constData(), 1, size_t(err.size()), stderr);
    return status;
}
