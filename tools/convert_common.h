#pragma once

// What the build-time converters share: failing with a message, writing a generated file whole
// or not at all, and the main that runs a conversion.

#include <QCoreApplication>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <stdexcept>

[[noreturn]] inline void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// The lines, each ending in a line feed; the file appears only once it is complete.
inline void write_lines(const QString &path, const QStringList &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    file.write("\n");
    if (!file.commit())
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

// Runs `convert` on the three arguments the tool takes: exit status 2 on wrong usage, 1 with the
// tool's name and the reason when the conversion fails.
inline int run_conversion(
    int argc, char *argv[], const char *name, const char *arguments,
    const std::function<void(const QString &, const QString &, const QString &)> &convert)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: %s %s\n", name, arguments);
        return 2;
    }
    try {
        convert(args.at(1), args.at(2), args.at(3));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
    return 0;
}
