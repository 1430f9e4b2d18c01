#pragma once

// What the build-time converters share: failing with a message, reading a file and the verse
// order of the text, writing a generated file whole or not at all, and the main that runs a
// conversion.

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdio>
#include <functional>
#include <stdexcept>

[[noreturn]] inline void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

inline QByteArray read_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

struct Ref
{
    int surah = 0;
    int ayah = 0;
    bool operator==(const Ref &other) const { return surah == other.surah && ayah == other.ayah; }
    bool operator<(const Ref &other) const
    {
        return surah != other.surah ? surah < other.surah : ayah < other.ayah;
    }
    QString text() const { return QStringLiteral("%1:%2").arg(surah).arg(ayah); }
};

// The verses of a "surah|ayah|text" file in its order; fails on a line of another form and on a
// file without verses.
inline QVector<Ref> read_order(const QString &uthmani)
{
    QVector<Ref> order;
    const QList<QByteArray> lines = read_file(uthmani).split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('|');
        bool surah_ok = false;
        bool ayah_ok = false;
        const Ref ref{fields.value(0).toInt(&surah_ok), fields.value(1).toInt(&ayah_ok)};
        if (fields.size() < 3 || !surah_ok || !ayah_ok)
            fail(QStringLiteral("%1: not a \"surah|ayah|text\" line: %2")
                     .arg(uthmani, QString::fromUtf8(line.left(40))));
        order.append(ref);
    }
    if (order.isEmpty())
        fail(QStringLiteral("%1 holds no verses").arg(uthmani));
    return order;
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

// Runs `convert` on the arguments the tool takes (as many as `usage` names): exit status 2 on
// wrong usage, 1 with the tool's name and the reason when the conversion fails.
inline int run_conversion(int argc, char *argv[], const char *name, const char *usage, int count,
                          const std::function<void(const QStringList &)> &convert)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != count + 1) {
        std::fprintf(stderr, "usage: %s %s\n", name, usage);
        return 2;
    }
    try {
        convert(args.mid(1));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
    return 0;
}

// The same for the tools that take three arguments.
inline int run_conversion(
    int argc, char *argv[], const char *name, const char *arguments,
    const std::function<void(const QString &, const QString &, const QString &)> &convert)
{
    return run_conversion(argc, argv, name, arguments, 3, [&convert](const QStringList &args) {
        convert(args.at(0), args.at(1), args.at(2));
    });
}
