// Writes a manual page from its scdoc source.
//
//   make_man SCDOC TEMPLATE OUTPUT [PROGRAM EXAMPLES]
//
// With PROGRAM, the template's @SYNOPSIS@, @SECTIONS@ and @EXAMPLES@ are filled from the text of
// "PROGRAM --help" and the example blocks in EXAMPLES. The filled source is kept as OUTPUT.scd.
#include "man_page.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <optional>

namespace {

// Only prints the message and returns, unlike the throwing function of the same name in
// convert_common.h. The caller must itself leave with nullopt or exit status 1.
void fail(const QString &message)
{
    std::fprintf(stderr, "make_man: %s\n", qPrintable(message));
}

// An empty file yields an empty string, not nullopt, so callers can tell it from a file that could
// not be opened.
std::optional<QString> read_text(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

// Only standard output is returned; what the program writes to standard error is passed through to
// the tool's own.
std::optional<QString> help_of(const QString &program)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {QStringLiteral("--help")});
    // The wait comes first because exit status and code have a meaning only for a process that has
    // ended. It fails if the program does not start or runs longer than 60 seconds.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        fail(QStringLiteral("\"%1 --help\" failed: %2").arg(program, process.errorString()));
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Without the tool's own name, index 0 is SCDOC. PROGRAM and EXAMPLES come together or not at
    // all, so four arguments are refused.
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3 && args.size() != 5) {
        std::fprintf(stderr, "usage: make_man SCDOC TEMPLATE OUTPUT [PROGRAM EXAMPLES]\n");
        return 2;
    }
    const QString &scdoc = args.at(0);
    const QString &output = args.at(2);
    std::optional<QString> page = read_text(args.at(1));
    if (!page)
        return 1;

    if (args.size() == 5) {
        const std::optional<QString> help = help_of(args.at(3));
        // Read even when the help failed, so that one run reports both problems.
        const std::optional<QString> examples = read_text(args.at(4));
        if (!help || !examples)
            return 1;
        QStringList missing;
        page = man_page::fill_template(*page, man_page::parse_help(*help),
                                       man_page::parse_examples(*examples), &missing);
        // A command without an example is only a warning; the page is still made.
        for (const QString &name : missing)
            std::fprintf(stderr, "make_man: warning: no example for the command \"%s\" in %s\n",
                         qPrintable(name), qPrintable(args.at(4)));
    }

    const QString source = output + QStringLiteral(".scd");
    QFile scd(source);
    if (!scd.open(QIODevice::WriteOnly | QIODevice::Truncate) || scd.write(page->toUtf8()) < 0) {
        fail(QStringLiteral("cannot write %1: %2").arg(source, scd.errorString()));
        return 1;
    }
    // Closing flushes the buffered text; without it the renderer, which reads this file as its
    // standard input, could see an incomplete page.
    scd.close();

    QProcess render;
    render.setStandardInputFile(source);
    render.setStandardOutputFile(output, QIODevice::Truncate);
    render.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    render.start(scdoc, QStringList());
    if (!render.waitForFinished(60000) || render.exitStatus() != QProcess::NormalExit
        || render.exitCode() != 0) {
        fail(QStringLiteral("%1 could not render %2 %3").arg(scdoc, source, render.errorString()));
        // The renderer writes straight into the output file, so a failed run can leave part of a
        // page there. Removing it keeps a later build step from taking it for a finished one.
        QFile::remove(output);
        return 1;
    }
    return 0;
}
